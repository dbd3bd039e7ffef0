// New, Open, Save, Save As, the recent-file list, dropped files and the
// offer to save before a modified document is replaced or the window closes.
#include <QAction>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include "app/main_frame.h"
#include "app_support.h"
#include "editors/channel_page.h"
#include "editors/frequency_cell_edit.h"
#include "editors/function_page.h"
#include "editors/ctrl_ids.h"
#include "grid/grid_ctrl.h"
#include "lang/text_keys.h"
#include "view/cadrel_view.h"
#include "app/commands.h"
#include "doc_support.h"

namespace cmd = tq940::gui::cmd;

using namespace tq940;
using namespace tq940::test;

// Registering the vectors lets QTest use them as the types of data columns in fileNew_data.
Q_DECLARE_METATYPE(std::vector<tq940::MsgResult>)
Q_DECLARE_METATYPE(std::vector<std::string>)

namespace {

// A data file with a recognisable image.
std::string WriteDataFile(const AppFolder& folder, const std::string& name, std::uint8_t mark) {
  CCadrelDoc::Header header{};
  // Only the signature characters are copied, without the terminating null, into the otherwise
  // zeroed header.
  std::memcpy(header.data(), kHeaderText, sizeof kHeaderText - 1);
  header[40] = 0x5A;  // bytes 30..47 travel with the file
  Image image = DefaultImage();
  // The mark at image offset 0x200 tells the files apart once they are loaded.
  image[0x200] = mark;
  const std::string path = folder / name;
  WritePgmFile(path, header, image);
  return path;
}

}  // namespace

class DocumentTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once, before the first test function.
  void initTestCase() { IsolateUserSettings(); }

  // Qt calls this before every test function and every data row, so each row starts with its own
  // folder and a freshly started app.
  void init() {
    folder_ = std::make_unique<AppFolder>();
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
  }
  // The app is destroyed before the folder it was started in.
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  // Every row starts from an opened file with a changed byte.
  void fileNew_data() {
    // "modified" is the flag set before New, "answers" are queued replies to messages, "asked" are
    // the text keys expected in order, and "reset" says whether the document ends up fresh.
    QTest::addColumn<bool>("modified");
    QTest::addColumn<std::vector<MsgResult>>("answers");
    QTest::addColumn<std::vector<std::string>>("asked");
    QTest::addColumn<bool>("reset");
    // The save offer comes first when the document is modified; Cancel there stops New, and No
    // (discard) goes on to the clear question.
    const std::string save(key::kWarnModified), clear = "IDS_WARN_CLEAR";
    QTest::newRow("unmodified, Cancel") << false << std::vector{MsgResult::Cancel}
                                        << std::vector{clear} << false;
    QTest::newRow("unmodified, OK") << false << std::vector{MsgResult::Ok}
                                    << std::vector{clear} << true;
    QTest::newRow("modified, keep editing") << true << std::vector{MsgResult::Cancel}
                                            << std::vector{save} << false;
    QTest::newRow("modified, discard, Cancel")
        << true << std::vector{MsgResult::No, MsgResult::Cancel} << std::vector{save, clear}
        << false;
    QTest::newRow("modified, discard, OK") << true << std::vector{MsgResult::No, MsgResult::Ok}
                                           << std::vector{save, clear} << true;
  }
  void fileNew() {
    QFETCH(bool, modified);
    QFETCH(std::vector<MsgResult>, answers);
    QFETCH(std::vector<std::string>, asked);
    QFETCH(bool, reset);
    const std::string path = WriteDataFile(*folder_, "a.pgm", 0x11);
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(path)));
    CCadrelDoc& doc = app_->app->Document();
    // The byte is changed in every row, and the flag is then forced to the row's value, so a row
    // with an unmodified flag still holds an image that differs from the file.
    test::Poke(doc, 0x300, 0x77);
    doc.SetModifiedFlag(modified);
    const Image before = doc.image();
    app_->messages.answers.assign(answers.begin(), answers.end());

    app_->app->MainFrame()->Action(cmd::kFileNew)->trigger();

    QCOMPARE(app_->messages.Keys(), asked);
    if (reset) {
      // A reset document holds the default image for its lower limit, has no path and is
      // unmodified.
      QVERIFY(doc.image() == DefaultImage(doc.LowerLimit()));
      QVERIFY(doc.PathName().empty());
      QVERIFY(!doc.IsModified());
    } else {
      QVERIFY(doc.image() == before);
      QCOMPARE(doc.PathName(), path);
      QCOMPARE(doc.IsModified(), modified);
    }
    // The view keeps both of its tabs in every case.
    QCOMPARE(app_->app->MainFrame()->View()->TabCtrl()->count(), 2);
  }

  void openKeepsHeaderAndImageByteForByte() {
    const std::string path = WriteDataFile(*folder_, "b.pgm", 0x22);
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(path)));
    QVERIFY(app_->messages.shown.empty());
    CCadrelDoc& doc = app_->app->Document();
    // Header byte 40 is not touched by loading, so the 0x5A written by WriteDataFile must come
    // back unchanged.
    QCOMPARE(int(doc.header()[40]), 0x5A);
    QCOMPARE(int(doc.image()[0x200]), 0x22);
    QVERIFY(!doc.IsModified());
    QCOMPARE(app_->app->MainFrame()->windowTitle(), QStringLiteral("TQ940 Programming Software"));
  }

  void openWithWrongSignatureWarnsAndLoadsNothing() {
    // A file of the right size, filled with 0x33, whose signature differs from the expected one.
    std::string bytes(kFileSize, '\x33');
    const std::string_view foreign = "TQ941 Radio Program data";
    std::copy(foreign.begin(), foreign.end(), bytes.begin());
    folder_->Write("foreign.pgm", bytes);
    QVERIFY(!app_->app->OpenDocumentFile(QString::fromStdString(*folder_ / "foreign.pgm")));
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_LOAD"});
    CCadrelDoc& doc = app_->app->Document();
    QVERIFY(doc.image() != Image{});
    // Not one 0x33 filler byte reached the image, so nothing of the rejected file was loaded.
    QCOMPARE(std::count(doc.image().begin(), doc.image().end(), 0x33), 0);
    // A file that fails to open is not added to the recent list.
    QVERIFY(app_->app->RecentFileList().isEmpty());
  }

  void saveAsksAndCancelWritesNothing() {
    const std::string path = WriteDataFile(*folder_, "c.pgm", 0x33);
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(path)));
    const std::string before = ReadFile(path);
    test::Poke(app_->app->Document(), 0x200, 0x44);
    app_->app->Document().SetModifiedFlag();
    app_->messages.answers = {MsgResult::Cancel};
    // Saving over an existing path asks first, with the path as the suffix of the message; Cancel
    // leaves the file and the modified flag as they were.
    app_->app->OnFileSave();
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_SAVE"});
    QCOMPARE(app_->messages.shown[0].suffix, path);
    QCOMPARE(ReadFile(path), before);
    QVERIFY(app_->app->Document().IsModified());

    app_->messages.answers = {MsgResult::Ok};
    app_->app->OnFileSave();
    // The image follows the header in the file, so the poked byte 0x200 sits at kHeaderSize +
    // 0x200.
    QCOMPARE(int(static_cast<unsigned char>(ReadFile(path)[kHeaderSize + 0x200])), 0x44);
    QVERIFY(!app_->app->Document().IsModified());
  }

  void saveOfANewDocumentGoesThroughSaveAsWithoutQuestion() {
    // savePath is what the save dialog returns; "Item.pgm" is the name proposed to it.
    app_->savePath = QString::fromStdString(*folder_ / "new.pgm");
    app_->app->OnFileSave();
    QVERIFY(app_->messages.shown.empty());
    QCOMPARE(app_->proposedNames, QStringList{QStringLiteral("Item.pgm")});
    QCOMPARE(ReadFile(*folder_ / "new.pgm").size(), size_t(kFileSize));
    QCOMPARE(app_->app->Document().PathName(), *folder_ / "new.pgm");
    QCOMPARE(app_->app->RecentFileList().value(0), app_->savePath);
  }

  void saveAsCancelledWritesNothing() {
    // With an empty savePath, Save As ends without writing anything, giving the document no path
    // and showing no message.
    app_->savePath.clear();
    app_->app->OnFileSaveAs();
    QVERIFY(app_->app->Document().PathName().empty());
    QVERIFY(app_->messages.shown.empty());
  }

  void recentFilesNewestFirstAtMostFour() {
    QStringList paths;
    for (int i = 0; i < 5; ++i)
      paths.prepend(QString::fromStdString(WriteDataFile(*folder_, QStringLiteral("r%1.pgm").arg(i).toStdString(), i)));
    // Opens r0 to r4 in turn, so the newest four are r4, r3, r2, r1; reopening r2 moves it to the
    // front and r0 stays out.
    for (int i = 4; i >= 0; --i) QVERIFY(app_->app->OpenDocumentFile(paths[i]));
    QVERIFY(app_->app->OpenDocumentFile(paths[2]));
    const QStringList expected{paths[2], paths[0], paths[1], paths[3]};
    QCOMPARE(app_->app->RecentFileList(), expected);

    // The menu entry opens its file the same silent way.
    QAction* first = nullptr;
    // kFileMru1 + 1 is the second entry of the list, shown as "&2 ", which here is paths[0].
    for (QAction* a : app_->app->MainFrame()->TopMenu(0)->actions())
      if (a->property("commandId").toInt() == cmd::kFileMru1 + 1) first = a;
    QVERIFY(first && first->isVisible());
    QVERIFY(first->text().startsWith(QStringLiteral("&2 ")));
    first->trigger();
    QCOMPARE(QString::fromStdString(app_->app->Document().PathName()), paths[0]);
    QVERIFY(app_->messages.shown.empty());
  }

  void droppedFileOpensWithoutTheClearQuestion() {
    const std::string path = WriteDataFile(*folder_, "dropped.pgm", 0x55);
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
    // A drop goes to the widget that accepted the drag's entry.
    QDragEnterEvent enter(QPoint(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app_->app->MainFrame(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(100, 100), Qt::CopyAction, mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(app_->app->MainFrame(), &drop);
    // QTRY_COMPARE keeps processing events until the path matches or the time runs out.
    QTRY_COMPARE(QString::fromStdString(app_->app->Document().PathName()), QString::fromStdString(path));
    QCOMPARE(int(app_->app->Document().image()[0x200]), 0x55);
    QVERIFY(app_->messages.shown.empty());
    // Both events were stack objects that only pointed at the data, so it is freed here.
    delete mime;
  }

  void closingAModifiedDocumentOffersToSave() {
    gui::CMainFrame* frame = app_->app->MainFrame();
    app_->app->Document().SetModifiedFlag();
    app_->messages.answers = {MsgResult::Cancel};
    // With the document modified, Cancel on the save offer refuses the close and leaves the window
    // shown.
    QVERIFY(!frame->close());
    QVERIFY(frame->isVisible());
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{std::string(key::kWarnModified)});

    app_->savePath = QString::fromStdString(*folder_ / "kept.pgm");
    // The document has no path, so Yes saves through Save As to savePath before the window closes.
    app_->messages.answers = {MsgResult::Yes};
    QVERIFY(frame->close());
    QCOMPARE(ReadFile(*folder_ / "kept.pgm").size(), size_t(kFileSize));
  }

  // An edit still open in a cell when a command replaces the document: the
  // value is stored first, so the offer to save knows of it; then the
  // command goes on as the answer says. Re-opening the same file from the
  // list must not carry the typed value into the fresh document.
  void openEditDuringADocumentReplacingCommand_data() {
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    // Six commands, each with two rows: Cancel keeps the current document, and No discards it and
    // lets the command replace it.
    for (const char* command : {"new", "open", "recent file", "same file from the list", "drop", "close"}) {
      QTest::newRow(qPrintable(QStringLiteral("%1, keep editing").arg(command)))
          << QString::fromLatin1(command) << int(MsgResult::Cancel) << false;
      QTest::newRow(qPrintable(QStringLiteral("%1, discard").arg(command)))
          << QString::fromLatin1(command) << int(MsgResult::No) << true;
    }
  }
  void openEditDuringADocumentReplacingCommand() {
    QFETCH(QString, command);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const std::string path = WriteDataFile(*folder_, "a.pgm", 0x11);
    const std::string other = WriteDataFile(*folder_, "b.pgm", 0x22);
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(other)));
    // Opening b then a puts a first in the recent list (kFileMru1) and b second (kFileMru1 + 1).
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(path)));
    gui::CMainFrame* frame = app_->app->MainFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    gui::ChannelPage* page = frame->View()->ChannelPage();
    grid::CGridCtrl* grid = page->Grid();
    grid->EnsureCellVisible(5, 1);
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->CellRectangle(5, 1).center());
    QTRY_VERIFY(page->FrequencyEditor()->hasFocus());
    // The typed "150" is still only in the editor, so the document is not yet modified.
    QTest::keyClicks(page->FrequencyEditor(), "150");
    QVERIFY(!app_->app->Document().IsModified());

    // The first answer goes to the save offer; Ok answers any later question, such as the clear
    // question of New.
    app_->messages.answers = {MsgResult(answer), MsgResult::Ok};
    // File Open takes b.pgm from this callback instead of from a dialog.
    app_->app->askOpenPath = [&] { return QString::fromStdString(other); };
    if (command == "new") {
      frame->Action(cmd::kFileNew)->trigger();
    } else if (command == "open") {
      frame->Action(cmd::kFileOpen)->trigger();
    } else if (command == "recent file") {
      app_->app->RunCommand(cmd::kFileMru1 + 1);
    } else if (command == "same file from the list") {
      app_->app->RunCommand(cmd::kFileMru1);
    } else if (command == "drop") {
      app_->app->OpenDroppedFiles({QString::fromStdString(other)});
    } else {
      frame->close();
    }
    QVERIFY(!app_->messages.shown.empty());
    // The save offer must be the first message, which shows that the typed value was stored before
    // the question was asked, and the editor is closed by then.
    QCOMPARE(app_->messages.shown[0].textKey, std::string(key::kWarnModified));
    QVERIFY(!page->IsEditing());
    const CCadrelDoc& doc = app_->app->Document();
    if (command == "close") {
      // Closing replaces nothing, so the typed value stays in the document whatever the answer;
      // only the window's visibility follows the answer.
      QCOMPARE(frame->isVisible(), !replaced);
      QCOMPARE(doc.GetFrequencyText(5, FreqKind::Receive), std::string("150.00000"));
    } else if (replaced) {
      // The replacing document (new, or a file reopened from disk) has channel 5 empty and is
      // unmodified, so the typed value did not carry over.
      QVERIFY(doc.IsChannelEmpty(5));
      QVERIFY(!doc.IsModified());
    } else {
      QCOMPARE(doc.GetFrequencyText(5, FreqKind::Receive), std::string("150.00000"));
      QVERIFY(doc.IsModified());
      QCOMPARE(doc.PathName(), path);
    }
  }

  // A text field of the function page still being typed in when a command
  // runs: the command sees the typed code.
  void typedCodeReachesASaveFromTheToolbar() {
    const std::string path = WriteDataFile(*folder_, "c.pgm", 0x33);
    QVERIFY(app_->app->OpenDocumentFile(QString::fromStdString(path)));
    gui::CMainFrame* frame = app_->app->MainFrame();
    frame->show();
    QVERIFY(QTest::qWaitForWindowExposed(frame));
    // Tab 1 is the function page, whose PTT field is found by its control id.
    frame->View()->TabCtrl()->setCurrentIndex(1);
    auto* ptt = qobject_cast<QLineEdit*>(gui::FindCtrl(frame->View()->FunctionPage(), rid::function_page::kPttId));
    QVERIFY(ptt);
    ptt->setFocus();
    QTest::keyClicks(ptt, "123");
    app_->messages.answers = {MsgResult::Ok};
    frame->Action(cmd::kFileSave)->trigger();
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_SAVE"});
    PgmContents saved;
    QVERIFY(ReadPgmFile(path, saved).ok);
    // The first and third digits of the typed "123" are read back from the saved image at 0x0D20
    // and 0x0D22.
    QCOMPARE(int(saved.image[0x0D20]), 1);
    QCOMPARE(int(saved.image[0x0D22]), 3);
    QVERIFY(!app_->app->Document().IsModified());
  }

 private:
  // Both are recreated by init and released by cleanup for every test function and row.
  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

// QTEST_MAIN provides the widget application that the main window needs, unlike the GUI-less main
// of the type test.
QTEST_MAIN(DocumentTest)
#include "document_test.moc"
