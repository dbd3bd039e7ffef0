// The Edit menu on the main window: every command on a channel list, its
// step undone and redone byte for byte, the items enabled only when they
// can act, the keys, and copying between two windows.
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QTest>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app_support.h"
#include "editors/channel_page.h"
#include "editors/frequency_cell_edit.h"
#include "grid/grid_ctrl.h"
#include "lang/text_keys.h"
#include "rules/channel_rows.h"
#include "rules/clipboard_text.h"
#include "view/cadrel_view.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;

namespace {

// Channels 1..6 used: 145.1 .. 145.6 MHz in the order 4, 2, 6, 1, 5, 3.
constexpr int kOrder[] = {4, 2, 6, 1, 5, 3};

QString Rx(const CCadrelDoc& doc, int n) { return QString::fromStdString(doc.GetFrequencyText(n, FreqKind::Receive)); }

}  // namespace

class EditTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    folder_ = std::make_unique<AppFolder>();
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
    for (int n = 1; n <= 6; ++n)
      Editor().Change(CellStepName(n, 1), [n](CCadrelDoc& d) {
        CommitFrequency(d, n, 1, FormatAmount(14500000 + kOrder[n - 1] * 10000));
        d.SetName(n, std::string(1, 'C') + char('0' + n));
      });
    Editor().Change(CellStepName(2, 5), [](CCadrelDoc& d) { d.SetHighPower(2, 0); });
    Editor().Reset();
    Frame()->show();
    QVERIFY(QTest::qWaitForWindowActive(Frame()));
    Page()->Refresh();
  }
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  // Each command with a selection (rows) and a focus row; the channels'
  // receive frequencies afterwards, 145.1.. as 1.., 0 for an empty one.
  void commands_data() {
    QTest::addColumn<int>("command");
    QTest::addColumn<QList<int>>("rows");
    QTest::addColumn<int>("focus");
    QTest::addColumn<QList<int>>("after");
    QTest::newRow("delete") << cmd::kEditClear << QList<int>{2, 3} << 2 << QList<int>{4, 0, 0, 1, 5, 3};
    QTest::newRow("delete the focus row") << cmd::kEditClear << QList<int>{} << 5 << QList<int>{4, 2, 6, 1, 0, 3};
    QTest::newRow("cut") << cmd::kEditCut << QList<int>{1} << 1 << QList<int>{0, 2, 6, 1, 5, 3};
    QTest::newRow("insert") << cmd::kEditInsert << QList<int>{} << 2 << QList<int>{4, 0, 2, 6, 1, 5, 3};
    QTest::newRow("move up") << cmd::kEditMoveUp << QList<int>{3, 4} << 3 << QList<int>{4, 6, 1, 2, 5, 3};
    QTest::newRow("move down") << cmd::kEditMoveDown << QList<int>{1} << 1 << QList<int>{2, 4, 6, 1, 5, 3};
    QTest::newRow("sort all") << cmd::kEditSort << QList<int>{} << 1 << QList<int>{1, 2, 3, 4, 5, 6};
    QTest::newRow("sort some") << cmd::kEditSort << QList<int>{1, 2, 3} << 1 << QList<int>{2, 4, 6, 1, 5, 3};
  }
  void commands() {
    QFETCH(int, command);
    QFETCH(QList<int>, rows);
    QFETCH(int, focus);
    QFETCH(QList<int>, after);
    const Image before = Doc().image();
    Grid()->MoveFocusTo(focus, 1);
    Grid()->SetSelectedRows(std::vector<int>(rows.begin(), rows.end()));
    QAction* action = Frame()->Action(command);
    QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    action->trigger();
    for (int i = 0; i < after.size(); ++i) {
      const QString expected = after[i] == 0 ? QString() : QStringLiteral("145.%1").arg(after[i]) + "0000";
      QCOMPARE(Rx(Doc(), i + 1), expected);
      QCOMPARE(Page()->Grid()->CellText(i + 1, 1), expected);  // the grid shows it
    }
    // A row moves with its name and options.
    for (int n = 1; n <= 7; ++n)
      if (Rx(Doc(), n) == "145.20000") QCOMPARE(Doc().GetHighPower(n), 0);
    QVERIFY(Doc().IsModified());
    const Image done = Doc().image();
    QVERIFY(Frame()->Action(cmd::kEditUndo)->isEnabled());
    Frame()->Action(cmd::kEditUndo)->trigger();
    QVERIFY(Doc().image() == before);
    QVERIFY(!Doc().IsModified());
    Frame()->Action(cmd::kEditRedo)->trigger();
    QVERIFY(Doc().image() == done);
  }

  // The items act only when they can: nothing chosen, the function page
  // shown, a single row for Apply.
  void itemsAreEnabledOnlyWhenTheyCanAct() {
    auto enabled = [this](int id) { return Frame()->Action(id)->isEnabled(); };
    QVERIFY(!enabled(cmd::kEditUndo));
    QVERIFY(!enabled(cmd::kEditRedo));
    Grid()->MoveFocusTo(1, 1);
    QVERIFY(!enabled(cmd::kEditMoveUp));
    QVERIFY(enabled(cmd::kEditMoveDown));
    QVERIFY(!enabled(cmd::kEditApply));
    Grid()->MoveFocusTo(20, 1);  // an empty channel
    QVERIFY(!enabled(cmd::kEditClear));
    QVERIFY(!enabled(cmd::kEditCut));
    QVERIFY(enabled(cmd::kEditCopy));
    Grid()->MoveFocusTo(2, 5);
    Grid()->SetSelectedRows({1, 2, 3});
    QVERIFY(enabled(cmd::kEditApply));
    Frame()->View()->TabCtrl()->setCurrentIndex(1);
    for (int id : {cmd::kEditClear, cmd::kEditCopy, cmd::kEditMoveUp, cmd::kEditSort, cmd::kEditApply})
      QVERIFY2(!enabled(id), qPrintable(Frame()->Action(id)->text()));
  }

  // A value chosen in one selected row goes to all of them in one step.
  void applyToSelectedRows() {
    Grid()->MoveFocusTo(2, 5);
    Grid()->SetSelectedRows({1, 2, 3, 20});
    QTest::keyClick(Grid(), Qt::Key_Return, Qt::ControlModifier);
    for (int n : {1, 2, 3}) QCOMPARE(Doc().GetHighPower(n), 0);
    QCOMPARE(Doc().GetHighPower(4), 1);
    QVERIFY(Doc().IsChannelEmpty(20));
    QCOMPARE(QString::fromStdString(FormatStepName(Editor().Steps().NextUndo()->name, app_->app->Lang())),
             QStringLiteral("Power of 4 channels"));
  }

  // A cell edit is one step named as the user reads it; undoing back to
  // the saved state clears the modified flag, redoing past it sets it.
  void undoAfterACellEditAndTheCleanPoint() {
    app_->savePath = QString::fromStdString(*folder_ / "saved.pgm");
    app_->app->OnFileSaveAs();
    QVERIFY(!Doc().IsModified());
    Grid()->EnsureCellVisible(5, 1);
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRectangle(5, 1).center());
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton, {}, Grid()->CellRectangle(5, 1).center());
    QTRY_VERIFY(Page()->FrequencyEditor()->hasFocus());
    QTest::keyClicks(Page()->FrequencyEditor(), "146.5");
    QTest::keyClick(Page()->FrequencyEditor(), Qt::Key_Return);
    QCOMPARE(Rx(Doc(), 5), QStringLiteral("146.50000"));
    QVERIFY(Doc().IsModified());
    QVERIFY2(Frame()->Action(cmd::kEditUndo)->text().contains(QStringLiteral("Channel 5 RX frequency")),
             qPrintable(Frame()->Action(cmd::kEditUndo)->text()));
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Rx(Doc(), 5), QStringLiteral("145.50000"));
    QVERIFY(!Doc().IsModified());
    // The changed row is in view with the focus.
    QCOMPARE(Grid()->FocusCell().row, 5);
    QVERIFY(Grid()->hasFocus());
    QTest::keyClick(Grid(), Qt::Key_Y, Qt::ControlModifier);
    QCOMPARE(Rx(Doc(), 5), QStringLiteral("146.50000"));
    QVERIFY(Doc().IsModified());
    QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);  // the other redo key: nothing left
    QCOMPARE(Rx(Doc(), 5), QStringLiteral("146.50000"));
  }

  // Inside a text field the keys act on the text.
  void keysInAnEditorActOnTheText() {
    Grid()->MoveFocusTo(5, 1);
    QTest::keyClick(Grid(), Qt::Key_Return);
    QTRY_VERIFY(Page()->FrequencyEditor()->hasFocus());
    const Image before = Doc().image();
    QTest::keyClick(Page()->FrequencyEditor(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(Page()->FrequencyEditor(), Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("145.50000"));
    QTest::keyClick(Page()->FrequencyEditor(), Qt::Key_Delete);
    QVERIFY(Page()->IsEditing());
    QVERIFY(Doc().image() == before);
    QTest::keyClick(Page()->FrequencyEditor(), Qt::Key_Escape);
  }

  // Keys of the Edit menu on the grid.
  void keysOnTheGrid() {
    Grid()->setFocus();
    Grid()->MoveFocusTo(1, 1);
    QTest::keyClick(Grid(), Qt::Key_Down, Qt::AltModifier);
    QCOMPARE(Rx(Doc(), 2), QStringLiteral("145.40000"));
    QCOMPARE(Grid()->FocusCell().row, 2);
    QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(int(Grid()->SelectedRows().size()), 128);
    QTest::keyClick(Grid(), Qt::Key_Delete);
    for (int n = 1; n <= 6; ++n) QVERIFY(Doc().IsChannelEmpty(n));
  }

  // Insert empty channel is refused while channel 128 is in use.
  void insertIsRefusedWhenTheLastChannelIsUsed() {
    Editor().Change(CellStepName(128, 1), [](CCadrelDoc& d) { CommitFrequency(d, 128, 1, "150"); });
    const Image before = Doc().image();
    Grid()->MoveFocusTo(2, 1);
    Frame()->Action(cmd::kEditInsert)->trigger();
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{std::string(key::kErrorInsertFull)});
    QCOMPARE(app_->messages.shown[0].suffix, std::string("128"));
    QVERIFY(Doc().image() == before);
  }

  // Copied rows travel exactly between two windows; as text they come back
  // through the typing rules, and cells that cannot be taken are reported.
  void copyAndPasteBetweenTwoWindows() {
    AppFolder otherFolder;
    RunningApp other;
    QVERIFY(other.Start(otherFolder.path()));
    Grid()->SetSelectedRows({1, 2, 3});
    Frame()->Action(cmd::kEditCopy)->trigger();
    QVERIFY(QApplication::clipboard()->mimeData()->hasFormat(QString::fromLatin1(kChannelsMimeType)));
    QVERIFY(QApplication::clipboard()->text().startsWith(QStringLiteral("145.40000\t")));

    gui::CMainFrame* otherFrame = other->MainFrame();
    gui::ChannelPage* otherPage = otherFrame->View()->ChannelPage();
    otherPage->Grid()->MoveFocusTo(10, 1);
    otherFrame->Action(cmd::kEditPaste)->trigger();
    const CCadrelDoc& pasted = other->Document();
    for (int i = 0; i < 3; ++i) QVERIFY(pasted.GetChannelSlot(10 + i) == Doc().GetChannelSlot(1 + i));
    QVERIFY(other.messages.shown.empty());
    QCOMPARE(QString::fromStdString(FormatStepName(other->Editor().Steps().NextUndo()->name, other->Lang())),
             QStringLiteral("Paste 3 channels"));

    // The same rows as a spreadsheet gives them back, one cell spoiled.
    QApplication::clipboard()->setText(QStringLiteral("145.4\tOff\t145.4\tOff\tHigh\n146.1\txyz\n"));
    otherPage->Grid()->MoveFocusTo(20, 1);
    otherFrame->Action(cmd::kEditPaste)->trigger();
    QCOMPARE(Rx(pasted, 20), QStringLiteral("145.40000"));
    QCOMPARE(Rx(pasted, 21), QStringLiteral("146.10000"));
    QCOMPARE(other.messages.Keys(), std::vector<std::string>{std::string(key::kPasteSkipped)});
    QVERIFY(other.messages.shown[0].suffix.find("xyz") != std::string::npos);
  }

  // The grid of the channel page as assistive technology sees it.
  void theChannelTableIsAccessible() {
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Grid());
    QVERIFY(table && table->tableInterface());
    QCOMPARE(table->tableInterface()->rowCount(), 128);
    QCOMPARE(table->tableInterface()->columnCount(), 14);
    QCOMPARE(table->tableInterface()->cellAt(3, 0)->text(QAccessible::Name), QStringLiteral("145.10000"));
    QCOMPARE(table->tableInterface()->cellAt(3, 13)->text(QAccessible::Name), QStringLiteral("C4"));
  }

 private:
  gui::CMainFrame* Frame() const { return app_->app->MainFrame(); }
  gui::ChannelPage* Page() const { return Frame()->View()->ChannelPage(); }
  grid::CGridCtrl* Grid() const { return Page()->Grid(); }
  const CCadrelDoc& Doc() const { return app_->app->Document(); }
  gui::DocumentEditor& Editor() const { return app_->app->Editor(); }

  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

QTEST_MAIN(EditTest)
#include "edit_test.moc"
