// The application object: owns the settings paths, the current language,
// the message service, the one document, the radio link with the one serial
// port and the main window for the whole run, and carries out the commands
// of the command table.
//
// Every command reaches the document through Dispatch: an edit the user has
// not finished (an in-place cell editor, a text field of the function page)
// is stored first, so that what a command reads, saves, prints, sends or
// replaces is what the user sees, and a document-replacing command asks
// about unsaved changes knowing them all.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/recent_files.h"
#include "codeplug/document.h"
#include "editors/document_editor.h"
#include "editors/qt_message_service.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "link/cable_doctor.h"
#include "link/serial_port.h"
#include "link/transfer_worker.h"

namespace tq940::gui {

class ChannelPage;
class CMainFrame;
class ReportDialog;

// Shown when setting.ini is missing; fixed, since no language file is chosen then.
inline constexpr char kNoSettingsText[] = "Can not find the file setting.ini!";

class CCadrelApp : public QObject {
  Q_OBJECT
 public:
  // exeDirectory: the folder with setting.ini and the language files.
  // messages: the message service to use; null for the Qt message boxes.
  explicit CCadrelApp(std::string exeDirectory, MessageService* messages = nullptr);
  ~CCadrelApp() override;

  // Start-up. `arguments` are the command-line arguments after the program
  // name; the first one that is not an option names a file to open. False
  // when the program must end (setting.ini missing).
  bool InitInstance(const QStringList& arguments);

  // The one way into the document: stores an unfinished edit, then runs
  // `command`.
  void Dispatch(const std::function<void()>& command);
  // A command of the table, or a recent file (cmd::kFileMru1 + i), through
  // Dispatch.
  void RunCommand(int id);
  // Files dropped on the window, opened one after the other through Dispatch.
  void OpenDroppedFiles(const QStringList& paths);
  // The window is about to close: stores an unfinished edit and offers to
  // save; false when the user chose to stay.
  bool CanClose();

  // Every open: the offer to save, a silent New, then the load. True when
  // the file was opened. Call through Dispatch.
  bool OpenDocumentFile(const QString& path);

  // Command handlers (run through Dispatch).
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnFilePrint();
  void OnFilePrintPreview();
  void OnFilePrintSetup();
  void OnAppExit();
  void OnReadData();
  void OnWriteData();
  void OnEditUndo();
  void OnEditRedo();
  void OnEditCut();
  void OnEditCopy();
  void OnEditPaste();
  void OnEditDelete();
  void OnEditInsert();
  void OnEditMoveUp();
  void OnEditMoveDown();
  void OnEditSort();
  void OnEditApply();
  void OnEditSelectAll();
  void OnFileImport();     // channel_list_commands.cpp
  void OnFileExport();
  void OnFileCompare();    // compare_commands.cpp
  void OnCompareRadio();
  void OnWriteSeveral();   // several_radios_commands.cpp
  void OnSafeWrites();     // safe_write_commands.cpp
  void OnBackupFolder();
  void OnSaveDiagnostics();  // diagnostics_commands.cpp
  void OnFmRadio();
  void OnTestMode();
  void OnPort();
  void OnLanguage();
  void OnNextLanguage();
  void OnHelp();
  void OnAbout();

  // Offers to save a modified document: false when the user chose to stay.
  bool SaveModified();

  // The menu texts from the current language file.
  void TranslateMenu();
  // The language's font, TranslateMenu, then RefreshViews.
  void ApplyLanguage();
  // Band limits reloaded, the view updated from the document.
  void RefreshViews();
  // The status-bar port pane.
  void SetPortText(int port);
  // Tells the user, once a run, that a choice could not be stored, naming
  // the file; `stored` is what the settings' store call returned.
  void CheckStored(const Status& stored);

  QString WindowName() const;
  QString Text(std::string_view key) const;

  AppSettings& Settings() { return settings_; }
  const Language& Lang() const { return language_; }
  CCadrelDoc& Document() { return document_; }
  // Every change to the document goes through here (one undoable step each).
  DocumentEditor& Editor() { return editor_; }
  MessageService& Messages() { return *messages_; }
  SerialPort& Port() { return link_.port(); }
  RadioLink& Link() { return link_; }
  CMainFrame* MainFrame() const { return frame_.get(); }
  QStringList RecentFileList() const { return recent_.Load(); }

  // Where Help, the backup folder and the file dialogs go: replaceable so
  // that tests see the request instead of a window of another program or a
  // blocking dialog.
  std::function<void(const QString& path)> openHelp;
  std::function<void(const QString& folder)> openFolder;
  std::function<QString()> askOpenPath;
  std::function<QString(const QString& proposed)> askSavePath;
  // The channel list to import and the file to export to; unset, the file
  // dialogs ask (channel_list_commands.cpp).
  std::function<QString()> askCsvOpenPath;
  std::function<QString(const QString& proposed)> askCsvSavePath;
  // The cable doctor (diagnostics_commands.cpp): where Save diagnostics
  // writes (empty: a file dialog), how a report is shown (empty: modal),
  // and the user it diagnoses for (unset: the running user; tests give
  // another). It looks at the system below Port().SystemRoot().
  std::function<QString(const QString& proposed)> askBundlePath;
  std::function<void(ReportDialog& report)> showReport;
  std::optional<Identity> doctorUser;

 private:
  // Saves to `path`, or asks for one when it is empty. True when written.
  bool DoSave(const QString& path);
  void FinishEdits();
  // The channel page, when it is the page shown; null otherwise.
  ChannelPage* ShownChannelPage() const;

  AppSettings settings_;
  Language language_;
  QtMessageService qtMessages_;
  MessageService* messages_;
  CCadrelDoc document_;
  DocumentEditor editor_;
  RadioLink link_;
  RecentFiles recent_;
  std::unique_ptr<CMainFrame> frame_;
  bool toldStoreFailure_ = false;
};

// The help file of a language file: the path up to its last "." and ".chm".
QString HelpFilePath(const QString& languagePath);

}  // namespace tq940::gui
