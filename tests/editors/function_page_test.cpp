// The function page on the offscreen platform: each kind of control stores
// its field into the image at once and marks the document modified, the
// lists come from the language file, and the page fits its tab in English
// and in Chinese.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "editors/ctrl_ids.h"
#include "codeplug/tones.h"
#include "editors/function_page.h"
#include "codeplug/document.h"
#include "editors/document_editor.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "qt_support.h"
#include "lang/text_keys.h"

using namespace tq940;
using namespace tq940::test;
using gui::FunctionPage;
namespace fp = rid::function_page;

namespace {

// Room for a page in the main window's tab control.
constexpr QSize kTabArea(980, 576);

// The page in a main window of its own, on a new document of the
// 400-470 MHz range, in an application folder with the shipped files.
struct PageFixture {
  // The language path is set before the page is built, so the page's first Refresh reads that
  // file; the default is the English file.
  explicit PageFixture(const std::string& language = "english") {
    settings.SetLanguagePath(folder / (language + ".lang"));
    settings.silentNew = true;
    doc.OnNewDocument();
    doc.SetRangeIndex(1);
    // The page is a child of the window, so the window's destruction deletes it; the fixture only
    // keeps a pointer to it.
    page = new FunctionPage(editor, lang, &window);
    window.setCentralWidget(page);
    window.resize(kTabArea);
    // Refresh fills every control from the document, which the steps above have just set up.
    page->Refresh();
    // Cleared last, so whatever the setup did to the flag, each test starts from an unmodified
    // document and any later modification is the test's own.
    doc.SetModifiedFlag(false);
  }
  // Clicks and typed keys need an active window with focus, so tests that use them wrap this call
  // in QVERIFY and stop if activation times out.
  bool Show() {
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
  }
  template <typename W>
  W* Ctrl(int id) {
    // qobject_cast yields nullptr when the id finds no control or finds one of another type, so a
    // wrong id fails at the caller's QVERIFY or dereference rather than here.
    return qobject_cast<W*>(gui::FindCtrl(page, id));
  }
  // An id that names no combo box gives an empty list, which is also what a list with no entries
  // gives.
  QStringList Items(int id) {
    QStringList items;
    if (auto* box = Ctrl<QComboBox>(id))
      for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
    return items;
  }

  // Members are built in declaration order and destroyed in reverse: the settings read the
  // folder's path, the document takes the settings and messages, and the editor and language refer
  // to those, so each must follow what it uses.
  AppFolder folder;
  AppSettings settings{folder.path()};
  FakeMessages messages;
  CCadrelDoc doc{settings, messages};
  gui::DocumentEditor editor{doc};
  Language lang{settings};
  QMainWindow window;  // destroyed first: the page refers to the document
  FunctionPage* page = nullptr;
};

// Bytes that changed outside the bits of `mask` at `offset`.
QStringList ChangesOutside(const Image& before, const Image& after, int offset, int mask) {
  // Each entry reads like "0xD02: 00 -> 60", which both marks the offset and lets a caller drop
  // entries by that prefix.
  QStringList changes;
  for (int i = 0; i < kImageSize; ++i) {
    // At the field's own byte only the bits outside the mask are compared. For example, with
    // offset 0x0D02 and mask 0x30, keep is 0xCF: a change from 0x00 to 0x20 is ignored, while 0x00
    // to 0x60 leaves 0x40 and is reported.
    const int keep = i == offset ? ~mask & 0xFF : 0xFF;
    if ((before[static_cast<std::size_t>(i)] ^ after[static_cast<std::size_t>(i)]) & keep)
      changes << QString::asprintf("0x%03X: %02X -> %02X", i, before[static_cast<std::size_t>(i)],
                                   after[static_cast<std::size_t>(i)]);
  }
  return changes;
}

// Copies count bytes starting at offset, so a stored code can be compared as a whole against the
// expected bytes.
QByteArray Bytes(const Image& image, int offset, int count) {
  return QByteArray(reinterpret_cast<const char*>(image.data()) + offset, count);
}

// Replaces an edit's text the way a user does: select everything, type.
void Retype(QLineEdit* edit, const QString& text) {
  // Focus first so that the key events reach this edit, then select all so that the typed text
  // replaces the old text instead of being inserted into it.
  edit->setFocus();
  edit->selectAll();
  // keyClicks of an empty string sends no key, so an empty text is typed as one Backspace, which
  // deletes the selection.
  if (text.isEmpty())
    QTest::keyClick(edit, Qt::Key_Backspace);
  else
    QTest::keyClicks(edit, text);
}

}  // namespace

// Every test function builds its own fixture, so no document, page or window state carries over
// from one test to the next.
class FunctionPageTest : public QObject {
  Q_OBJECT
 private slots:
  // Runs once, before any test function and so before any fixture reads its settings.
  void initTestCase() { IsolateUserSettings(); }

  // The expected captions and entries are those of the English language file that the fixture
  // loads by default.
  void captionsAndListsComeFromTheLanguageFile() {
    PageFixture f;
    QCOMPARE(f.Ctrl<QLabel>(fp::kSquelchLabel)->text(), QString("Squelch level"));
    QCOMPARE(f.Ctrl<QGroupBox>(fp::kVfoGroup)->title(), QString("Frequency mode (VFO)"));
    QCOMPARE(f.Ctrl<QCheckBox>(fp::kBeep)->text(), QString("Beep"));
    QCOMPARE(f.Items(fp::kScanType),
             QStringList({"Time operated (TO)", "Carrier operated (CO)", "Search (SE)"}));
    QCOMPARE(f.Items(fp::kSquelch), QStringList({"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}));
    QCOMPARE(f.Items(fp::kVoxDelay), QStringList({"1", "2", "3", "4"}));
    QCOMPARE(f.Items(fp::kTxTimeLimit), QStringList({"Off", "1", "2", "3", "4", "5", "6", "7"}));
    // Only the count is checked for the longer lists; the first scan-delay entry is checked as
    // well to pin where that list starts.
    QCOMPARE(f.Items(fp::kAutoPowerOff).size(), 16);
    QCOMPARE(f.Items(fp::kVoxLevel).size(), 10);
    QCOMPARE(f.Items(fp::kScanDelay).size(), 19);
    QCOMPARE(f.Items(fp::kScanDelay).first(), QString("0.5"));
    QCOMPARE(f.Items(fp::kRxTone).size(), kToneCount);
    // The transmit tone list has the same layout as the receive list, with the inverted DCS codes
    // starting at kFirstDcsInverted.
    QCOMPARE(f.Items(fp::kTxTone).at(kFirstDcsInverted), QString("D023I"));
    QCOMPARE(f.Items(fp::kPower), QStringList({"Low", "High"}));
    QCOMPARE(f.Items(fp::kTxStop), QStringList({"Allowed", "Inhibited"}));
    QCOMPARE(f.Items(fp::kSideKey3Long).size(), 7);

    // What printing reads.
    QCOMPARE(f.page->ControlText(fp::kSquelchLabel), QString("Squelch level"));
    QCOMPARE(f.page->ControlText(fp::kSquelch), QString::number(f.doc.GetSquelchLevel()));
    QCOMPARE(f.page->ControlText(fp::kPriorityScan), QString("Priority channel scan"));
    QCOMPARE(f.page->IsChecked(fp::kBeep), f.doc.GetBeep() == 1);
    // An id the page has no control for reads as an empty string rather than failing.
    QCOMPARE(f.page->ControlText(4242), QString());

    // A change of language re-labels and refills without touching the document.
    f.settings.SetLanguagePath(f.folder / "chinese.lang");
    f.page->Refresh();
    QCOMPARE(f.Ctrl<QLabel>(fp::kSquelchLabel)->text(), QString::fromUtf8("静噪等级"));
    QCOMPARE(f.Items(fp::kScanType).size(), 3);
    // Same count, different texts: the three entries now come from the Chinese file.
    QVERIFY(f.Items(fp::kScanType) != QStringList({"Time operated (TO)", "Carrier operated (CO)", "Search (SE)"}));
    // Re-labelling and refilling the lists must not write to the image or mark the document as
    // modified.
    QVERIFY(!f.doc.IsModified());
  }

  void hiddenControlsKeepTheirValues() {
    PageFixture f;
    // The values are set before Refresh, so the hidden controls are filled with them.
    f.doc.SetBacklight(1);
    f.doc.SetFmRadioMode(1);
    f.page->Refresh();
    // isVisible is only true for a shown window, so the page is shown before the checks.
    QVERIFY(f.Show());
    for (int id : {fp::kBacklight, fp::kFmRadioModeLabel, fp::kFmRadioMode}) {
      QWidget* w = gui::FindCtrl(f.page, id);
      // Each control must exist, be hidden and be disabled; the failure message names the id.
      QVERIFY2(w && !w->isVisible() && !w->isEnabled(), qPrintable(QString::number(id)));
    }
    QCOMPARE(f.page->IsChecked(fp::kBacklight), true);
    QCOMPARE(f.Ctrl<QComboBox>(fp::kFmRadioMode)->currentIndex(), 1);
    // Their neighbours in the same bytes are edited around them.
    f.Ctrl<QComboBox>(fp::kRadioWorkMode)->setCurrentIndex(1 - f.doc.GetRadioWorkMode());
    QTest::mouseClick(f.Ctrl<QCheckBox>(fp::kRogerTone), Qt::LeftButton, {}, QPoint(6, 8));
    QCOMPARE(f.doc.GetBacklight(), 1);
    QCOMPARE(f.doc.GetFmRadioMode(), 1);
  }

  // A list change stores the entry's index in its field at once, leaves
  // every other bit of the image alone and marks the document modified.
  void listStoresItsField_data() {
    // Each row names a list, the entry to choose, the byte of its field, the field's mask and the
    // value that byte and mask must give. Packed fields carry the index at the mask's position:
    // channel display index 2 under mask 0x30 gives 0x20, and side key 2 long index 5 under 0xF0
    // gives 0x50.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("mask");
    QTest::addColumn<int>("bits");
    QTest::newRow("squelch") << fp::kSquelch << 5 << 0x0D00 << 0xFF << 5;
    QTest::newRow("scan type") << fp::kScanType << 1 << 0x0D01 << 0x03 << 1;
    QTest::newRow("message mode") << fp::kMessageMode << 2 << 0x0D02 << 0x03 << 2;
    QTest::newRow("channel display") << fp::kChannelDisplay << 2 << 0x0D02 << 0x30 << 0x20;
    QTest::newRow("radio work mode") << fp::kRadioWorkMode << 1 << 0x0D02 << 0x40 << 0x40;
    QTest::newRow("lock mode") << fp::kLockMode << 1 << 0x0D02 << 0x80 << 0x80;
    QTest::newRow("tx time limit") << fp::kTxTimeLimit << 7 << 0x0D03 << 0xFF << 7;
    QTest::newRow("auto power off") << fp::kAutoPowerOff << 15 << 0x0D04 << 0xFF << 15;
    QTest::newRow("vox level") << fp::kVoxLevel << 9 << 0x0D05 << 0xFF << 9;
    QTest::newRow("vox delay") << fp::kVoxDelay << 3 << 0x0D06 << 0xFF << 3;
    QTest::newRow("scan delay") << fp::kScanDelay << 18 << 0x0D10 << 0xFF << 18;
    QTest::newRow("side key 2 short") << fp::kSideKey2Short << 6 << 0x0D0B << 0x0F << 0x06;
    QTest::newRow("side key 2 long") << fp::kSideKey2Long << 5 << 0x0D0B << 0xF0 << 0x50;
    QTest::newRow("side key 3 short") << fp::kSideKey3Short << 4 << 0x0D0C << 0x0F << 0x04;
    QTest::newRow("side key 3 long") << fp::kSideKey3Long << 3 << 0x0D0C << 0xF0 << 0x30;
    QTest::newRow("kill type") << fp::kKillType << 1 << 0x0D2E << 0x04 << 0x04;
    // The decode tone byte holds the tone's stored code rather than its list index, so the
    // expected value is taken from StoredFromToneIndex.
    QTest::newRow("record 0 decode tone") << fp::kRxTone << 12 << 9 << 0xFF << int(StoredFromToneIndex(12).code);
    // Three entries past the first inverted DCS code must set the 0x20 bit at offset 8.
    QTest::newRow("record 0 inverted encode") << fp::kTxTone << kFirstDcsInverted + 3 << 8 << 0x20 << 0x20;
    QTest::newRow("record 0 power") << fp::kPower << 1 << 11 << 0x08 << 0x08;
    QTest::newRow("record 0 busy lockout") << fp::kBusyLockout << 1 << 11 << 0x10 << 0x10;
    // Choosing entry 0 must clear the bit, the opposite of the other single-bit rows.
    QTest::newRow("record 0 narrow") << fp::kBandwidth << 0 << 11 << 0x20 << 0x00;
    QTest::newRow("record 0 tx stop") << fp::kTxStop << 1 << 11 << 0x40 << 0x40;
    QTest::newRow("record 0 reverse") << fp::kReverse << 1 << 11 << 0x80 << 0x80;
    QTest::newRow("record 0 step") << fp::kStep << 3 << 12 << 0xFF << 3;
    QTest::newRow("record 0 scrambler") << fp::kScrambler << 1 << 13 << 0x01 << 0x01;
    QTest::newRow("record 0 compander") << fp::kCompander << 1 << 13 << 0x02 << 0x02;
    QTest::newRow("record 0 dtmf") << fp::kDtmfSignalling << 1 << 13 << 0x04 << 0x04;
    QTest::newRow("record 0 ani") << fp::kAni << 1 << 13 << 0x08 << 0x08;
  }
  void listStoresItsField() {
    QFETCH(int, id);
    QFETCH(int, index);
    QFETCH(int, offset);
    QFETCH(int, mask);
    QFETCH(int, bits);
    PageFixture f;
    auto* box = f.Ctrl<QComboBox>(id);
    QVERIFY(box);
    // The chosen entry must exist in the list, or setCurrentIndex would select nothing.
    QVERIFY(index < box->count());
    // Start from another entry, so that the choice is a change.
    box->setCurrentIndex(index == 0 ? 1 : 0);
    f.doc.SetModifiedFlag(false);
    const Image before = f.doc.image();
    box->setCurrentIndex(index);
    // Only the bits under the mask are compared, so the field's neighbours in the same byte do not
    // affect this check.
    QCOMPARE(f.doc.image()[static_cast<std::size_t>(offset)] & mask, bits);
    // The inverted bit of a DCS tone goes with its code byte.
    const int alsoChanged = id == fp::kTxTone ? 10 : -1;
    QStringList changes = ChangesOutside(before, f.doc.image(), offset, mask);
    // Drops the report for byte 10, the one other byte that a transmit tone may change.
    changes.removeIf([&](const QString& c) { return c.startsWith(QString::asprintf("0x%03X", alsoChanged)); });
    QVERIFY2(changes.isEmpty(), qPrintable(changes.join(", ")));
    QVERIFY(f.doc.IsModified());
  }

  void priorityChannelListFollowsTheChannels() {
    PageFixture f;
    // Channels 1, 3 and 12 get a receive frequency; the list offers exactly these, as channel
    // numbers in ascending order.
    for (int n : {1, 3, 12}) f.doc.SetFrequencyText(n, FreqKind::Receive, "446.00000");
    f.doc.SetPriorityChannel(1);
    f.page->Refresh();
    QCOMPARE(f.Items(fp::kPriorityChannel), QStringList({"1", "3", "12"}));
    QCOMPARE(f.page->ControlText(fp::kPriorityChannel), QString("1"));

    // The channel page empties channel 1 and asks for a rebuild: "12" is the
    // first entry that begins with "1"; the stored value stays until a choice.
    f.doc.SetFrequencyText(1, FreqKind::Receive, "");
    // Rebuilds only the priority list, as the channel page asks for after it edits a channel.
    f.page->RefreshPriorityChannels();
    QCOMPARE(f.Items(fp::kPriorityChannel), QStringList({"3", "12"}));
    QCOMPARE(f.page->ControlText(fp::kPriorityChannel), QString("12"));
    // The rebuild only changes what is shown, so the stored channel and the modified flag stay as
    // they were.
    QCOMPARE(f.doc.GetPriorityChannel(), 1);
    QVERIFY(!f.doc.IsModified());

    // Entry 0 is now "3", so a choice stores the channel number shown in the entry.
    f.Ctrl<QComboBox>(fp::kPriorityChannel)->setCurrentIndex(0);
    QCOMPARE(f.doc.GetPriorityChannel(), 3);
    f.Ctrl<QComboBox>(fp::kPriorityChannel)->setCurrentIndex(1);
    QCOMPARE(f.doc.GetPriorityChannel(), 12);  // the number, not the index
    QVERIFY(f.doc.IsModified());

    // Channel 5 has no receive frequency and so no entry; after the rebuild the list shows no
    // current entry at all.
    f.doc.SetPriorityChannel(5);
    f.page->RefreshPriorityChannels();
    QCOMPARE(f.Ctrl<QComboBox>(fp::kPriorityChannel)->currentIndex(), -1);
  }

  // A click stores the box's state; the beep box stores the inverse.
  void checkBoxStoresItsBit_data() {
    // bit is the bit's position within the byte; inverted means a ticked box clears the bit rather
    // than setting it.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("bit");
    QTest::addColumn<bool>("inverted");
    QTest::newRow("priority scan") << fp::kPriorityScan << 0x0D01 << 7 << false;
    QTest::newRow("power save") << fp::kPowerSave << 0x0D01 << 6 << false;
    QTest::newRow("beep") << fp::kBeep << 0x0D01 << 4 << true;
    QTest::newRow("roger tone") << fp::kRogerTone << 0x0D01 << 3 << false;
    QTest::newRow("dtmf decode") << fp::kDtmfDecode << 0x0D2E << 0 << false;
    QTest::newRow("kill active") << fp::kKillActive << 0x0D2E << 1 << false;
  }
  void checkBoxStoresItsBit() {
    QFETCH(int, id);
    QFETCH(int, offset);
    QFETCH(int, bit);
    QFETCH(bool, inverted);
    PageFixture f;
    // Mouse clicks need a shown, active window.
    QVERIFY(f.Show());
    auto* box = f.Ctrl<QCheckBox>(id);
    QVERIFY(box);
    // Two clicks try both directions, ticking and unticking, each from a fresh snapshot and a
    // cleared flag.
    for (int click = 0; click < 2; ++click) {
      f.doc.SetModifiedFlag(false);
      const Image before = f.doc.image();
      const bool wasTicked = box->isChecked();
      QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));  // on the indicator
      QCOMPARE(box->isChecked(), !wasTicked);
      const bool bitSet = (f.doc.image()[static_cast<std::size_t>(offset)] >> bit) & 1;
      // The bit equals the tick unless inverted: for beep, a ticked box means bit 4 of that byte
      // is clear.
      QCOMPARE(bitSet, box->isChecked() != inverted);
      QCOMPARE(f.page->IsChecked(id), box->isChecked());
      // 1 << bit turns the position into a mask, for example bit 7 into 0x80, so only that bit may
      // differ at the offset.
      const QStringList changes = ChangesOutside(before, f.doc.image(), offset, 1 << bit);
      QVERIFY2(changes.isEmpty(), qPrintable(changes.join(", ")));
      QVERIFY(f.doc.IsModified());
    }
  }

  // The filters refuse what the stored form cannot hold, letters show as
  // capitals, and the bytes are in the image as soon as the text changes.
  void textFieldsStoreTheirCodes_data() {
    // shown is the text after the filter, stored the bytes after Return, and shownAfterRefresh the
    // text the page builds back from those bytes, which can be shorter than what was shown, as in
    // the first row.
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QString>("shownAfterRefresh");
    QTest::newRow("ptt id ends at *") << fp::kPttId << 0x0D20 << "12a*34" << "12A*34"
                                      << QByteArray("\x01\x02\x0A\xFF\xFF\xFF", 6) << "12A";
    QTest::newRow("ani code in capitals") << fp::kAniCode << 0x0D27 << "abcd" << "ABCD"
                                          << QByteArray("\x0A\x0B\x0C\x0D\xFF\xFF", 6) << "ABCD";
    QTest::newRow("dtmf refuses e, f, blank") << fp::kPttId << 0x0D20 << "1e 2f#" << "12#"
                                              << QByteArray("\x01\x02\xFF\xFF\xFF\xFF", 6) << "12";
    QTest::newRow("dtmf holds six") << fp::kAniCode << 0x0D27 << "1234567" << "123456"
                                    << QByteArray("\x01\x02\x03\x04\x05\x06", 6) << "123456";
    QTest::newRow("message") << fp::kMessage << 0x0D11 << "hi 1" << "HI 1" << QByteArray("\x13\x14\x0B\x01\xFF", 5)
                             << "HI 1";
    QTest::newRow("message refuses . and !") << fp::kMessage << 0x0D11 << "a.b!-" << "AB-"
                                             << QByteArray("\x0C\x0D\x0A\xFF\xFF", 5) << "AB-";
    QTest::newRow("message holds five") << fp::kMessage << 0x0D11 << "_+*z9x" << "_+*Z9"
                                        << QByteArray("\x26\x27\x28\x25\x09", 5) << "_+*Z9";
  }
  void textFieldsStoreTheirCodes() {
    QFETCH(int, id);
    QFETCH(int, offset);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QByteArray, stored);
    QFETCH(QString, shownAfterRefresh);
    PageFixture f;
    QVERIFY(f.Show());
    auto* edit = f.Ctrl<QLineEdit>(id);
    QVERIFY(edit);
    // The field is emptied and stored first, so the snapshot below starts from an empty code and
    // the typed text alone decides the bytes.
    Retype(edit, QString());
    QTest::keyClick(edit, Qt::Key_Return);
    f.doc.SetModifiedFlag(false);
    const Image before = f.doc.image();
    QTest::keyClicks(edit, typed);
    QCOMPARE(edit->text(), shown);
    // The edit already shows the filtered text, yet the image is unchanged until Return is
    // pressed.
    QVERIFY(f.doc.image() == before);  // typing alone stores nothing
    QTest::keyClick(edit, Qt::Key_Return);
    // Compared as spaced hex strings, so a failure prints both byte sequences readably.
    QCOMPARE(Bytes(f.doc.image(), offset, int(stored.size())).toHex(' '), stored.toHex(' '));
    QVERIFY(f.doc.IsModified());
    // Refresh rebuilds the edit's text from the document, which proves the bytes read back.
    f.page->Refresh();
    QCOMPARE(edit->text(), shownAfterRefresh);
  }

  // Retyping what is stored, in another case, and leaving the field (or a
  // command storing it) leaves the document unmodified.
  void retypedIdenticalCodeDoesNotModify_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byCommand");
    // Each typed text differs from the stored code only in letter case or in text after the "*"
    // that ends the code.
    QTest::newRow("ptt id, Enter") << int(fp::kPttId) << "0ab" << false;
    QTest::newRow("ani code, a command") << int(fp::kAniCode) << "0AB" << true;
    QTest::newRow("ptt id, text after the end") << int(fp::kPttId) << "0ab*9" << false;
  }
  void retypedIdenticalCodeDoesNotModify() {
    QFETCH(int, id);
    QFETCH(QString, typed);
    QFETCH(bool, byCommand);
    PageFixture f;
    // Both fields get the same code, so any row can compare against it.
    f.doc.SetPttId({0, 10, 11, 0xFF, 0xFF, 0xFF});
    f.doc.SetAniCode({0, 10, 11, 0xFF, 0xFF, 0xFF});
    f.page->Refresh();
    f.doc.SetModifiedFlag(false);
    QVERIFY(f.Show());
    auto* edit = f.Ctrl<QLineEdit>(id);
    Retype(edit, typed);
    // FinishEdit stores the field the way a command would, while the focus stays in the edit.
    if (byCommand)
      f.page->FinishEdit();
    else
      QTest::keyClick(edit, Qt::Key_Return);
    QVERIFY(!f.doc.IsModified());
    QVERIFY((f.doc.GetPttId() == std::array<std::uint8_t, 6>{0, 10, 11, 0xFF, 0xFF, 0xFF}));
  }

  void fieldLeftUnchangedDoesNotModify() {
    PageFixture f;
    f.doc.SetPttId({1, 2, 3, 0xFF, 0xFF, 0xFF});
    f.page->Refresh();
    f.doc.SetModifiedFlag(false);
    QVERIFY(f.Show());
    const Image before = f.doc.image();
    auto* other = f.Ctrl<QComboBox>(fp::kSquelch);
    // Each edit gets the focus and then loses it to the squelch list; the code and message fields
    // also receive characters their filters refuse, while the frequency edits get no keys.
    for (int id : {fp::kPttId, fp::kAniCode, fp::kMessage, fp::kRxFrequency, fp::kTxFrequency}) {
      auto* edit = f.Ctrl<QLineEdit>(id);
      edit->setFocus();
      if (id != fp::kRxFrequency && id != fp::kTxFrequency) QTest::keyClicks(edit, ".!");  // refused
      other->setFocus();
      QVERIFY2(!f.doc.IsModified(), qPrintable(QString::number(id)));
    }
    // The refused characters never reached the text, which still shows the code set above.
    QCOMPARE(f.Ctrl<QLineEdit>(fp::kPttId)->text(), QString("123"));
    QVERIFY(f.doc.image() == before);
  }

  // Both frequency edits go into record 0 at once, clamped to the band
  // (400 to 469.995 MHz) and rounded to the step; leaving the edit shows
  // the stored values.
  void frequencyEditsStoreRecord0_data() {
    // Each row gives the texts typed into the receive and transmit edits and what record 0 must
    // then hold. Direction 1 is transmit below receive and 2 is above: 446 and 441 store an offset
    // of 5 MHz with direction 1, 446 and 447.5 store 1.5 MHz with direction 2.
    QTest::addColumn<QString>("rx");
    QTest::addColumn<QString>("tx");
    QTest::addColumn<QString>("storedRx");
    QTest::addColumn<int>("direction");
    QTest::addColumn<QString>("offset");
    QTest::addColumn<QString>("shownTx");
    QTest::newRow("minus shift") << "446.0" << "441.0" << "446.00000" << 1 << "05.00000" << "441.00000";
    QTest::newRow("plus shift") << "446.0" << "447.5" << "446.00000" << 2 << "01.50000" << "447.50000";
    QTest::newRow("tx emptied: receive only") << "446.00000" << "" << "446.00000" << 1 << "446.00000" << "";
    QTest::newRow("simplex") << "446.0" << "446" << "446.00000" << 0 << "00.00000" << "446.00000";
    QTest::newRow("above the band") << "999" << "469.995" << "469.99500" << 0 << "00.00000" << "469.99500";
    QTest::newRow("tx below the band") << "446" << "100" << "446.00000" << 1 << "46.00000" << "400.00000";
    // At a 5 kHz step 446.008 becomes 446.010 and 446.0025 becomes 446.000, so transmit lies 10
    // kHz below receive.
    QTest::newRow("rounded to 5 kHz") << "446.008" << "446.0025" << "446.01000" << 1 << "00.01000" << "446.00000";
    QTest::newRow("rx emptied: the lower limit") << "" << "446" << "400.00000" << 2 << "46.00000" << "446.00000";
  }
  void frequencyEditsStoreRecord0() {
    QFETCH(QString, rx);
    QFETCH(QString, tx);
    QFETCH(QString, storedRx);
    QFETCH(int, direction);
    QFETCH(QString, offset);
    QFETCH(QString, shownTx);
    PageFixture f;
    // Step entry 0 on record 0, so every row rounds to the same known step.
    f.doc.SetStep(0, 0);
    QVERIFY(f.Show());
    auto* rxEdit = f.Ctrl<QLineEdit>(fp::kRxFrequency);
    auto* txEdit = f.Ctrl<QLineEdit>(fp::kTxFrequency);
    Retype(rxEdit, rx);
    Retype(txEdit, tx);
    QCOMPARE(txEdit->text(), tx);  // as typed, not stored yet
    // A command stores them while the focus is still in the field.
    f.page->FinishEdit();
    QCOMPARE(QString::fromStdString(f.doc.GetFrequencyText(0, FreqKind::Receive)), storedRx);
    QCOMPARE(f.doc.GetShiftDirection(0), direction);
    QCOMPARE(QString::fromStdString(f.doc.GetFrequencyText(0, FreqKind::Offset)), offset);
    QVERIFY(f.doc.IsModified());
    // Moving the focus to another control leaves the edit, and both edits then show the stored
    // values rather than the typed ones.
    f.Ctrl<QComboBox>(fp::kSquelch)->setFocus();
    QCOMPARE(rxEdit->text(), storedRx);
    QCOMPARE(txEdit->text(), shownTx);
  }

  // The step of a frequency edit is named after the field typed into, as
  // the Undo item shows it.
  void frequencyStepIsNamedAfterItsField_data() {
    QTest::addColumn<int>("edit");
    QTest::addColumn<int>("label");
    QTest::newRow("receive") << fp::kRxFrequency << fp::kRxFrequencyLabel;
    QTest::newRow("transmit") << fp::kTxFrequency << fp::kTxFrequencyLabel;
  }
  void frequencyStepIsNamedAfterItsField() {
    QFETCH(int, edit);
    QFETCH(int, label);
    PageFixture f;
    QVERIFY(f.Show());
    // The frequency is stored by FinishEdit, which puts one step on the editor's undo list.
    Retype(f.Ctrl<QLineEdit>(edit), "447.5");
    f.page->FinishEdit();
    QVERIFY(f.editor.Steps().NextUndo() != nullptr);
    // The step's name is the setting key with the caption of the label beside the edited field as
    // its argument.
    QCOMPARE(f.editor.Steps().NextUndo()->name, (StepName{std::string(key::kStepSetting), {CaptionArg(label)}}));
  }

  // More entries in a list section than the field can keep are not offered;
  // a missing section leaves its list empty and unchangeable.
  void listSectionsAreCutToTheirField() {
    PageFixture f;
    // Five scan types where the field keeps three, nine key entries where it keeps seven, three
    // kill types where it keeps two, and no section at all for the lock mode.
    f.folder.Write("odd.lang",
                   "[String]\nIDS_OFF=Off\n[ScanType]\n0=a\n1=b\n2=c\n3=d\n4=e\n"
                   "[KeyData]\n0=0\n1=1\n2=2\n3=3\n4=4\n5=5\n6=6\n7=7\n8=8\n[KillType]\n0=x\n1=y\n2=z\n");
    f.settings.SetLanguagePath(f.folder / "odd.lang");
    f.page->Refresh();
    QCOMPARE(f.Items(fp::kScanType), QStringList({"a", "b", "c"}));
    QCOMPARE(f.Items(fp::kSideKey2Short).size(), 7);
    QCOMPARE(f.Items(fp::kKillType), QStringList({"x", "y"}));
    // With no section the lock-mode list stays empty, has no current entry and reads as an empty
    // text.
    QCOMPARE(f.Items(fp::kLockMode), QStringList());
    QCOMPARE(f.Ctrl<QComboBox>(fp::kLockMode)->currentIndex(), -1);
    QCOMPARE(f.page->ControlText(fp::kLockMode), QString());
    // Refilling the lists from the odd file writes nothing to the document.
    QVERIFY(!f.doc.IsModified());
  }

  // Menu shortcuts reach the main window while the focus is on the page;
  // Enter and Esc change nothing.
  void shortcutsPassAndEnterEscDoNothing() {
    PageFixture f;
    // The action belongs to the window, not to the page, so Ctrl+S only triggers it if the focused
    // control lets the shortcut pass.
    auto* save = new QAction("Save", &f.window);
    save->setShortcut(QKeySequence("Ctrl+S"));
    f.window.addAction(save);
    QSignalSpy triggered(save, &QAction::triggered);
    QVERIFY(f.Show());
    // An edit, a frequency edit, a list and a check box: each kind of control is tried in turn
    // with the focus on it.
    for (int id : {fp::kPttId, fp::kRxFrequency, fp::kSquelch, fp::kBeep}) {
      QWidget* w = gui::FindCtrl(f.page, id);
      w->setFocus();
      QTest::keyClick(w, Qt::Key_S, Qt::ControlModifier);
      // Exactly one trigger per control; the spy is cleared before the next control.
      QVERIFY2(triggered.size() == 1, qPrintable(QString::number(id)));
      triggered.clear();
      const Image before = f.doc.image();
      QTest::keyClick(w, Qt::Key_Return);
      QTest::keyClick(w, Qt::Key_Escape);
      // The page is still shown after Esc, and Return and Esc left the image and the flag
      // untouched.
      QVERIFY(f.page->isVisible());
      QVERIFY(f.doc.image() == before);
      QVERIFY(!f.doc.IsModified());
    }
  }

  // The wheel over a list that does not have the focus changes nothing.
  void wheelChangesOnlyTheFocusedList() {
    PageFixture f;
    QVERIFY(f.Show());
    auto* box = f.Ctrl<QComboBox>(fp::kSquelch);
    const int level = f.doc.GetSquelchLevel();
    auto wheel = [&] {
      const QPoint at = box->rect().center();
      // An angle delta of -120 is one notch downward, sent straight to the list at its centre,
      // wherever the focus is.
      QWheelEvent event(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      QApplication::sendEvent(box, &event);
    };
    f.Ctrl<QLineEdit>(fp::kPttId)->setFocus();
    wheel();
    // With the focus on an edit the wheel leaves the squelch level and the flag alone.
    QCOMPARE(f.doc.GetSquelchLevel(), level);
    QVERIFY(!f.doc.IsModified());
    box->setFocus();
    wheel();
    // With the focus on the list one downward notch selects the next entry, and that change is
    // stored at once.
    QCOMPARE(f.doc.GetSquelchLevel(), level + 1);
    QVERIFY(f.doc.IsModified());
  }

  // At the size of the main window's tab the page needs no scrolling and
  // no caption is cut, in either language; writes the screenshots.
  void fitsItsTab_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << "english";
    QTest::newRow("chinese") << "chinese";
  }
  void fitsItsTab() {
    QFETCH(QString, language);
    // The fixture takes the row's language file, so the Chinese row is built with Chinese captions
    // from the start.
    PageFixture f(language.toStdString());
    QVERIFY(f.Show());
    auto* scroll = f.page->findChild<QScrollArea*>();
    QVERIFY(scroll);
    // Neither scroll bar may be shown at the tab's size.
    QVERIFY(!scroll->verticalScrollBar()->isVisible());
    QVERIFY(!scroll->horizontalScrollBar()->isVisible());
    QStringList cut;
    for (QWidget* w : f.page->findChildren<QWidget*>()) {
      // Only visible labels, check boxes and group boxes are checked, because those are the
      // controls whose text can be cut.
      if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QCheckBox*>(w) || qobject_cast<QGroupBox*>(w)))
        continue;
      // A group box's size hint is that of its contents; its title needs the minimum.
      const int needed = qobject_cast<QGroupBox*>(w) ? w->minimumSizeHint().width() : w->sizeHint().width();
      if (w->width() < needed)
        cut << QString("%1 (%2 < %3)").arg(gui::CtrlId(w)).arg(w->width()).arg(needed);
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    // The folder is created first, since saving the picture does not create it.
    QDir().mkpath(TQ940_SCREENSHOT_DIR);
    QVERIFY(f.page->grab().save(QString(TQ940_SCREENSHOT_DIR) + "/function_page_" + language + ".png"));
  }
};

// QTEST_MAIN supplies main, which runs the private slots in order; the moc include is needed
// because the Q_OBJECT class is declared in this file.
QTEST_MAIN(FunctionPageTest)
#include "function_page_test.moc"
