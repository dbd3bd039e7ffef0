// The window's safe write against tq940-sim: the backup read, the preview
// of what the write changes with its warnings (Cancel writes nothing,
// Write writes and names the backup), failures that stop before a block is
// written or are caught by the read-back, the document's own warnings when
// there is no preview, the Safe writes settings and Help > Open backup folder.
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTimer>

#include "app/commands.h"
#include "app/main_frame.h"
#include "app/safe_writes_dialog.h"
#include "app/transfer_dialog.h"
#include "app_support.h"
#include "editors/differences_view.h"
#include "editors/write_preview_dialog.h"
#include "lang/text_keys.h"
#include "rules/channel_rules.h"
#include "rules/write_warnings.h"
#include "sim_radios.h"

using namespace tq940;
using namespace tq940::test;
using gui::TransferDialog;
using gui::WritePreviewDialog;
namespace cmd = tq940::gui::cmd;

namespace {

constexpr int kTimeout = 30000;  // generous: the machine may stall

// Collects what the status line, the bar and the backup line show.
struct Watcher {
  explicit Watcher(TransferDialog& dialog) {
    timer.setInterval(2);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      texts << dialog.StatusText()->text();
      bars << dialog.ProgressBar()->value();
    });
    timer.start();
  }
  bool SawTextStarting(const QString& start) const {
    for (const QString& t : texts)
      if (t.startsWith(start)) return true;
    return false;
  }
  QTimer timer;
  QSet<QString> texts;
  QSet<int> bars;
};

// What the preview showed.
struct Seen {
  int previews = 0;
  QString differences;
  QStringList warnings;
  QString backup;
  bool writeIsDefault = true;
  Image radioWhileAsked{};
};

}  // namespace

class SafeWriteTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() { IsolateUserSettings(); }

  void init() {
    radios_ = std::make_unique<SimRadios>("com=1\nsearchcom=0\n");
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(radios_->folder().path()));
    // Three channels in range 0 (136..174 MHz): nothing to warn about but
    // the radio's other frequency range.
    for (int n = 1; n <= 3; ++n)
      app_->app->Editor().Change({"IDS_STEP_CELL", {}}, [n](CCadrelDoc& d) {
        CommitFrequency(d, n, 1, FormatAmount(14500000 + n * 25000));
        d.SetName(n, "CH" + std::to_string(n));
      });
    QVERIFY(WriteWarnings(Doc(), nullptr, false).empty());
    sent_ = Refreshed(app_->app->Settings(), Doc().image());
  }
  void cleanup() {
    app_.reset();
    radios_.reset();
  }

  void previewShowsTheRadiosDifferencesAndCancelWritesNothing() {
    QVERIFY(radios_->Start(1, RadioMemory()));
    TransferDialog dialog(*app_->app, TransferDialog::Job::Write, app_->app->MainFrame());
    Seen seen;
    dialog.runPreview = [&](WritePreviewDialog& preview) {
      Record(preview, seen);
      return false;
    };
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(dialog.result(), int(QDialog::Rejected));

    QCOMPARE(seen.previews, 1);
    QVERIFY(seen.radioWhileAsked == RadioMemory());  // nothing written before the answer
    // Radio -> document: the radio's range first, then its channels.
    QVERIFY2(seen.differences.startsWith(QStringLiteral("Frequency range: 400-470MHz \u2192 136-174MHz\n")),
             qPrintable(seen.differences));
    QVERIFY(seen.differences.contains(QStringLiteral("Channel 1: ")));
    QCOMPARE(seen.warnings, QStringList{Text("IDS_WARN_RANGE") + "400-470MHz, 136-174MHz"});
    QVERIFY(!seen.writeIsDefault);  // with warnings Enter does not write

    QVERIFY(app_->messages.shown.empty());
    QVERIFY(radios_->Memory(1) == RadioMemory());
    // The backup was kept before the question, and is named in it.
    QCOMPARE(radios_->Backups().size(), std::size_t(1));
    QCOMPARE(seen.backup, Text("IDS_PROMPT_BACKUPKEPT") + BackupPath(0));
  }

  void writeKeepsTheBackupShowsBothPhasesAndNamesTheBackup() {
    QVERIFY(radios_->Start(1, RadioMemory()));
    TransferDialog dialog(*app_->app, TransferDialog::Job::Write, app_->app->MainFrame());
    Seen seen;
    dialog.runPreview = [&](WritePreviewDialog& preview) {
      Record(preview, seen);
      return true;
    };
    dialog.show();
    Watcher watcher(dialog);
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));

    QCOMPARE(seen.previews, 1);
    QVERIFY(watcher.SawTextStarting(Text("IDS_PROMPT_BACKUP") + " "));
    QVERIFY(watcher.SawTextStarting(Text("IDS_PROMPT_WRITE") + " "));
    // One bar over both phases: the backup read ends about half way.
    QVERIFY(watcher.texts.contains(Text("IDS_PROMPT_WRITE") + " 100%"));
    QVERIFY(watcher.bars.contains(1024));
    QVERIFY(std::any_of(watcher.bars.begin(), watcher.bars.end(), [](int v) { return v > 400 && v < 600; }));

    QVERIFY(radios_->Memory(1) == WrittenOver(sent_, RadioMemory()));
    QCOMPARE(radios_->Backups().size(), std::size_t(1));
    QVERIFY(ImageOfPgm(BackupPath(0).toStdString()) == RadioMemory());
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_PROMPT_WRITESUCC"});
    const Message& done = app_->messages.shown[0];
    QVERIFY(done.icon == MsgIcon::Information);
    QCOMPARE(QString::fromStdString(done.suffix), "\n\n" + Text("IDS_PROMPT_BACKUPKEPT") + BackupPath(0));
    QVERIFY(Doc().image() == sent_);  // a write changes no more than the derived fields
  }

  void failuresLeaveTheDialogOpenWithTheirText_data() {
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("simArgs");
    QTest::addColumn<QString>("textKey");
    QTest::addColumn<QString>("detail");
    QTest::addColumn<bool>("written");
    QTest::addColumn<int>("backups");
    // Block 10 cut short three times: the backup read fails before a
    // single block is written, and leaves no backup file.
    QTest::newRow("backup read fails") << "writepreview=0\n"
                                       << QStringList{QStringLiteral("--short"), QStringLiteral("10:3")}
                                       << "IDS_ERROR_BACKUPREAD" << "" << false << 0;
    // The radio stores block 13 with a byte changed.
    QTest::newRow("read-back differs") << "writepreview=0\nverify=1\n"
                                       << QStringList{QStringLiteral("--corrupt-write"), QStringLiteral("13")}
                                       << "IDS_ERROR_VERIFY" << "13 (0x0D0)" << true << 1;
  }
  void failuresLeaveTheDialogOpenWithTheirText() {
    QFETCH(QString, setup);
    QFETCH(QStringList, simArgs);
    QFETCH(QString, textKey);
    QFETCH(QString, detail);
    QFETCH(bool, written);
    QFETCH(int, backups);
    radios_->Configure("com=1\nsearchcom=0\n" + setup.toStdString());
    QVERIFY(radios_->Start(1, RadioMemory(), simArgs));
    TransferDialog dialog(*app_->app, TransferDialog::Job::Write, app_->app->MainFrame());
    dialog.show();
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.OkButton()->isEnabled(), kTimeout);
    QCOMPARE(dialog.StatusText()->text(), app_->app->Text(textKey.toStdString()) + detail);
    QVERIFY(dialog.isVisible());
    QVERIFY(app_->messages.shown.empty());
    QVERIFY(!app_->app->Port().IsOpen());
    QCOMPARE(int(radios_->Backups().size()), backups);
    // The backup's path stays in sight after a later failure.
    QCOMPARE(dialog.BackupText()->isVisible(), backups > 0);
    if (backups > 0) QCOMPARE(dialog.BackupText()->text(), Text("IDS_PROMPT_BACKUPKEPT") + BackupPath(0));
    const Image radio = radios_->Memory(1);
    QCOMPARE(radio != RadioMemory(), written);
    if (written) QVERIFY(radio != WrittenOver(sent_, RadioMemory()));
  }

  void withoutPreviewTheDocumentsOwnWarningsAreAsked() {
    radios_->Configure("com=1\nsearchcom=0\nbackup=0\n");
    QVERIFY(radios_->Start(1, RadioMemory()));
    app_->messages.answers = {MsgResult::No};  // do not save the channels
    app_->app->RunCommand(cmd::kFileNew);     // no channels: a warning
    QVERIFY(!WriteWarnings(Doc(), nullptr, false).empty());
    app_->messages.shown.clear();
    TransferDialog dialog(*app_->app, TransferDialog::Job::Write, app_->app->MainFrame());
    dialog.show();
    app_->messages.answers = {MsgResult::Cancel};
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_WARN_BEFOREWRITE"});
    const Message& asked = app_->messages.shown[0];
    QVERIFY(asked.buttons == MsgButtons::OkCancel);
    QCOMPARE(QString::fromStdString(asked.suffix),
             "- " + Text("IDS_WARN_NOCHANNELS") + "\n" + Text("IDS_WARN_WRITEANYWAY"));
    // Cancel: nothing started.
    QVERIFY(!dialog.Running());
    QVERIFY(dialog.OkButton()->isEnabled());
    QVERIFY(dialog.StatusText()->text().isEmpty());

    // OK: written as it is.
    QTest::mouseClick(dialog.OkButton(), Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(!dialog.isVisible(), kTimeout);
    QCOMPARE(app_->messages.shown.size(), std::size_t(2));
    QVERIFY(radios_->Memory(1) == WrittenOver(Doc().image(), RadioMemory()));
    QVERIFY(radios_->Backups().empty());
  }

  void safeWritesSettingsAreStoredOnOk() {
    radios_->Configure("com=1\nbackup=0\nverify=1\n");
    {
      gui::SafeWritesDialog dialog(*app_->app, app_->app->MainFrame());
      QVERIFY(!dialog.BackupBox()->isChecked());
      QVERIFY(dialog.VerifyBox()->isChecked());
      QVERIFY(dialog.PreviewBox()->isChecked());  // its default, kept while the backup is off
      QVERIFY(!dialog.PreviewBox()->isEnabled());
      QVERIFY(dialog.FolderLabel()->text().endsWith(QString::fromStdString(radios_->BackupDir())));
      dialog.BackupBox()->click();
      QVERIFY(dialog.PreviewBox()->isEnabled());
      dialog.PreviewBox()->click();
      dialog.VerifyBox()->click();
      // Nothing is stored before OK.
      QCOMPARE(Setup("backup"), std::string("0"));
      dialog.accept();
    }
    QCOMPARE(Setup("backup"), std::string("1"));
    QCOMPARE(Setup("verify"), std::string("0"));
    QCOMPARE(Setup("writepreview"), std::string("0"));
    {
      gui::SafeWritesDialog dialog(*app_->app, app_->app->MainFrame());
      dialog.BackupBox()->click();
      dialog.reject();
    }
    QCOMPARE(Setup("backup"), std::string("1"));
    QVERIFY(app_->messages.shown.empty());
  }

  void safeWritesSettingsThatCannotBeStoredAreReported() {
    // A folder named setting.ini: the program starts, but nothing can be written to it.
    AppFolder folder(false);
    QVERIFY(QDir(QString::fromStdString(folder.path())).mkdir(QStringLiteral("setting.ini")));
    RunningApp app;
    QVERIFY(app.Start(folder.path()));
    gui::SafeWritesDialog dialog(*app.app, app->MainFrame());
    dialog.VerifyBox()->click();
    dialog.accept();
    QCOMPARE(app.messages.Keys(), std::vector<std::string>{"IDS_ERROR_SETTINGSAVE"});
  }

  void openBackupFolderMakesItAndAsksTheDesktop() {
    const QString folder = QString::fromStdString(radios_->BackupDir());
    QVERIFY(!QFileInfo::exists(folder));
    app_->app->RunCommand(cmd::kBackupFolder);
    QVERIFY(QFileInfo(folder).isDir());
    QCOMPARE(app_->folderRequests, QStringList{folder});
    QVERIFY(app_->messages.shown.empty());

    // Under a file no folder can be made.
    radios_->folder().Write("data-file", "x");
    qputenv("XDG_DATA_HOME", QByteArray::fromStdString(radios_->folder() / "data-file"));
    app_->app->RunCommand(cmd::kBackupFolder);
    QCOMPARE(app_->folderRequests.size(), 1);
    QCOMPARE(app_->messages.Keys(), std::vector<std::string>{"IDS_ERROR_BACKUPFOLDER"});
    QCOMPARE(app_->messages.shown[0].suffix, BackupFolder());
  }

 private:
  CCadrelDoc& Doc() { return app_->app->Document(); }
  QString Text(const char* key) { return app_->app->Text(key); }
  std::string Setup(const char* key) {
    return ini::ReadString(radios_->folder() / "setting.ini", "setup", key, "-", 8);
  }
  QString BackupPath(std::size_t i) {
    return QString::fromStdString(radios_->BackupDir() + "/" + radios_->Backups().at(i));
  }
  void Record(WritePreviewDialog& preview, Seen& seen) {
    ++seen.previews;
    seen.differences = preview.Differences()->Text();
    for (QLabel* w : preview.Warnings()) seen.warnings << w->text();
    seen.backup = preview.BackupLabel()->text();
    seen.writeIsDefault = preview.WriteButton()->isDefault();
    seen.radioWhileAsked = ReadImage(radios_->MemoryFile(1));
  }

  std::unique_ptr<SimRadios> radios_;
  std::unique_ptr<RunningApp> app_;
  Image sent_{};
};

QTEST_MAIN(SafeWriteTest)
#include "safe_write_test.moc"
