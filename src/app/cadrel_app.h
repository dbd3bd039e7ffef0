// The application object: owns the settings paths, the current language,
// the message service, the one document, the radio link with the one serial
// port and the main window for the whole run, and carries out the commands
// of the File, Program, Settings and Help menus.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <string>

#include "app/qt_message_service.h"
#include "app/recent_files.h"
#include "codeplug/document.h"
#include "lang/app_settings.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "link/serial_port.h"
#include "link/transfer_worker.h"

namespace tq940::gui {

class CMainFrame;

// Shown when setting.ini is missing; fixed, since no language file is chosen then.
inline constexpr char kNoSettingsText[] = "Can not find the file setting.ini!";

class CCadrelApp : public QObject {
  Q_OBJECT
 public:
  // exeDirectory: the folder with setting.ini and the language files.
  // messages: the message service to use; null for the Qt message boxes.
  explicit CCadrelApp(std::string exeDirectory, MessageService* messages = nullptr);
  ~CCadrelApp() override;

  // The one application object, or null outside its lifetime.
  static CCadrelApp* Instance();

  // Start-up. `arguments` are the command-line arguments after the program
  // name; the first one that is not an option names a file to open. False
  // when the program must end (setting.ini missing).
  bool InitInstance(const QStringList& arguments);

  // Every open: the offer to save, a silent New, then the load. True when
  // the file was opened.
  bool OpenDocumentFile(const QString& path);

  // Commands.
  void OnFileNew();
  void OnFileOpen();
  void OnFileSave();
  void OnFileSaveAs();
  void OnReadData();
  void OnWriteData();
  void OnPort();
  void OnLanguage();
  void OnNextLanguage();
  void OnHelp();
  void OnAbout();

  // Offers to save a modified document: false when the user chose to stay.
  bool SaveModified();

  // The menu texts from the current language file.
  void TranslateMenu();
  // TranslateMenu, then RefreshViews.
  void ApplyLanguage();
  // Band limits reloaded, the view updated from the document.
  void RefreshViews();
  // The status-bar port pane.
  void SetPortText(int port);

  QString WindowName() const;
  QString Text(std::string_view key) const;

  AppSettings& Settings() { return settings_; }
  const Language& Lang() const { return language_; }
  CCadrelDoc& Document() { return document_; }
  MessageService& Messages() { return *messages_; }
  SerialPort& Port() { return link_.port(); }
  RadioLink& Link() { return link_; }
  CMainFrame* MainFrame() const { return frame_.get(); }
  QStringList RecentFileList() const { return recent_.Load(); }

  // Where Help and the file dialogs go: replaceable so that tests see the
  // request instead of a window of another program or a blocking dialog.
  std::function<void(const QString& path)> openHelp;
  std::function<QString()> askOpenPath;
  std::function<QString(const QString& proposed)> askSavePath;

 private:
  // Saves to `path`, or asks for one when it is empty. True when written.
  bool DoSave(const QString& path);

  AppSettings settings_;
  Language language_;
  QtMessageService qtMessages_;
  MessageService* messages_;
  CCadrelDoc document_;
  RadioLink link_;
  RecentFiles recent_;
  std::unique_ptr<CMainFrame> frame_;
};

// The help file of a language file: the path up to its last "." and ".chm".
QString HelpFilePath(const QString& languagePath);

}  // namespace tq940::gui
