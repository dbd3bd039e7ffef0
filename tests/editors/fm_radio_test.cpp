// The FM radio dialog: presets chosen in place in the grid, the current
// frequency in its list, every change in the image at once.
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <memory>

#include "editors/fm_radio_dialog.h"
#include "grid/cell_editors.h"
#include "grid/grid_ctrl.h"
#include "codeplug/document.h"
#include "editors/document_editor.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "qt_support.h"
#include "doc_support.h"

using namespace tq940;
using gui::FmRadioDialog;

// Drives the FM radio dialog over a fresh document. Column 1 of the preset grid shows presets 1 to
// 32 in rows 1 to 32, and row 0 holds the titles. Byte reads the document's image directly, so
// each choice can be checked where it is stored.
class FmRadioTest : public QObject {
  Q_OBJECT

 private:
  std::unique_ptr<test::AppFolder> folder;
  std::unique_ptr<AppSettings> settings;
  std::unique_ptr<Language> lang;
  test::FakeMessages messages;
  std::unique_ptr<CCadrelDoc> doc;
  std::unique_ptr<gui::DocumentEditor> editor;
  std::unique_ptr<FmRadioDialog> dialog;

  std::uint8_t Byte(int offset) const { return doc->image()[static_cast<std::size_t>(offset)]; }
  QString Cell(int r) const { return dialog->PresetGrid()->CellText(r, 1); }

  // The dialog is built only here, after init, so a test can poke the image first and then see how
  // the dialog reads it.
  void Open() {
    dialog = std::make_unique<FmRadioDialog>(*editor, *lang, nullptr);
    dialog->show();
    QApplication::setActiveWindow(dialog.get());
    QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
  }
  // Opens the in-place list over preset n.
  void OpenCell(int n) {
    grid::CGridCtrl* g = dialog->PresetGrid();
    g->EnsureCellVisible(n, 1);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->CellRectangle(n, 1).center());
    QTRY_VERIFY(dialog->CellList()->isVisible() && dialog->CellList()->hasFocus());
  }
  void Choose(int index) {
    grid::CCellDropList* list = dialog->CellList();
    // Setting the index and emitting activated does what a user's pick does: it stores the choice
    // and closes the list.
    list->setCurrentIndex(index);
    emit list->activated(index);
    QTRY_VERIFY(!list->isVisible());
  }

 private slots:
  void init() {
    folder = std::make_unique<test::AppFolder>();
    settings = std::make_unique<AppSettings>(folder->path());
    settings->SetLanguagePath(*folder / "english.lang");
    lang = std::make_unique<Language>(*settings);
    doc = std::make_unique<CCadrelDoc>(*settings, messages);
    editor = std::make_unique<gui::DocumentEditor>(*doc);
    settings->silentNew = true;
    QVERIFY(doc->OnNewDocument());
  }
  void cleanup() {
    dialog.reset();
    doc.reset();
  }

  void newDocument() {
    Open();
    QCOMPARE(Cell(1), QStringLiteral("76M0"));
    for (int n = 2; n <= 32; ++n) QCOMPARE(Cell(n), QStringLiteral("OFF"));
    QCOMPARE(dialog->PresetGrid()->CellText(32, 0), QStringLiteral("32"));
    // The current-frequency list has 321 entries and no OFF, while the preset list has 322, the
    // last of them OFF.
    QCOMPARE(dialog->CurrentList()->count(), 321);
    QCOMPARE(dialog->CurrentList()->currentText(), QStringLiteral("76M0"));
    QCOMPARE(dialog->PresetGrid()->CellText(0, 1), QStringLiteral("Frequency"));
  }

  void choosingPresets_data() {
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // Preset n is stored as a little-endian list index at 0x9A0 + 2 × (n − 1). For example, 115 is
    // 0x0073, 320 is 0x0140, and OFF, index 321, is 0xFFFF.
    QTest::newRow("87M5 for preset 4") << 4 << 115 << "87M5" << 0x73 << 0x00;
    QTest::newRow("OFF for preset 1") << 1 << 321 << "OFF" << 0xFF << 0xFF;
    QTest::newRow("108M0 for preset 32") << 32 << 320 << "108M0" << 0x40 << 0x01;
  }
  void choosingPresets() {
    QFETCH(int, preset);
    QFETCH(int, index);
    QFETCH(QString, shown);
    QFETCH(int, low);
    QFETCH(int, high);
    Open();
    OpenCell(preset);
    QCOMPARE(dialog->CellList()->count(), 322);
    // The list opens on the preset's current text.
    QCOMPARE(dialog->CellList()->currentText(), Cell(preset));
    Choose(index);
    QCOMPARE(Byte(0x9A0 + 2 * (preset - 1)), low);
    QCOMPARE(Byte(0x9A1 + 2 * (preset - 1)), high);
    QCOMPARE(Cell(preset), shown);
    QVERIFY(doc->IsModified());
    // After a pick the edit is over and the keyboard is back in the grid.
    QVERIFY(!dialog->PresetGrid()->editInProgress);
    QVERIFY(dialog->PresetGrid()->hasFocus());
  }

  void currentFrequency() {
    Open();
    QComboBox* current = dialog->CurrentList();
    current->setCurrentIndex(320);
    emit current->activated(320);
    // The current frequency is stored in the same index form, at 0x0D0E and 0x0D0F, so 320 is 0x40
    // then 0x01.
    QCOMPARE(Byte(0x0D0E), 0x40);
    QCOMPARE(Byte(0x0D0F), 0x01);
    QVERIFY(doc->IsModified());
  }

  // The modified flag tells whether anything differs from the saved state:
  // leaving the list unchanged changes nothing and is no step to undo.
  void leavingTheListUnchangedChangesNothing() {
    Open();
    OpenCell(3);
    QTest::keyClick(dialog->CellList(), Qt::Key_Escape);
    QTRY_VERIFY(!dialog->CellList()->isVisible());
    QVERIFY2(dialog->isVisible(), "Esc ends the edit, not the dialog");
    QCOMPARE(doc->GetFmPreset(3), kFmEmpty);
    QVERIFY(!doc->IsModified());
    // Preset 3 keeps kFmEmpty and no undo step is recorded.
    QVERIFY(!editor->Steps().CanUndo());
  }

  void cancelKeepsTheChanges() {
    Open();
    OpenCell(4);
    Choose(115);
    QPushButton* cancelButton = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
      if (b->text() == QStringLiteral("Cancel")) cancelButton = b;
    QVERIFY(cancelButton != nullptr);
    QTest::mouseClick(cancelButton, Qt::LeftButton);
    // Choices reach the document as soon as they are made, so Cancel only rejects the dialog and
    // preset 4 keeps 115.
    QCOMPARE(dialog->result(), int(QDialog::Rejected));
    QCOMPARE(doc->GetFmPreset(4), 115);
    QVERIFY(doc->IsModified());
  }

  void storedValuesOutOfRange() {
    test::Poke(*doc, 0x9A2, 0x50);  // preset 2: 0x0150 = 336, above 321
    test::Poke(*doc, 0x9A3, 0x01);
    test::Poke(*doc, 0x0D0E, 0x42);  // current: 322
    test::Poke(*doc, 0x0D0F, 0x01);
    Open();
    // A stored preset beyond the last index shows as OFF, and a current value beyond 320 selects
    // nothing, giving index -1. Opening the dialog does not rewrite the preset's byte.
    QCOMPARE(Cell(2), QStringLiteral("OFF"));
    QCOMPARE(dialog->CurrentList()->currentIndex(), -1);
    QCOMPARE(Byte(0x9A2), 0x50);  // kept until the user changes it
  }

  void aMissingTitleRepeatsTheOneBefore() {
    std::string text = test::ShippedFile("english.lang");
    const auto at = text.find("IDS_RadiogramText1=");
    // The line goes with its newline, so the dialog finds no IDS_RadiogramText1 and column 1's
    // title repeats column 0's.
    text.erase(at, text.find('\n', at) - at + 1);
    folder->Write("english.lang", text);
    Open();
    QCOMPARE(dialog->PresetGrid()->CellText(0, 1), dialog->PresetGrid()->CellText(0, 0));
    QCOMPARE(dialog->PresetGrid()->CellText(0, 0), QStringLiteral("No."));
  }
};

// Runs each private slot as a test, with init before and cleanup after each one and each data row.
QTEST_MAIN(FmRadioTest)
#include "fm_radio_test.moc"
