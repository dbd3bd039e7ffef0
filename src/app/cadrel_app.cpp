/*
 * Carries out start-up, the command table, the file commands with their offers to save, the edit
 * commands sent to the shown channel page, and the dialogs the menu opens. Commands reach their
 * handlers through RunCommand and Dispatch, which first stores the view's unfinished edit. New,
 * open and save share SaveModified and DoSave; after the document is replaced the editor is reset,
 * the view re-initialised and the menu retranslated. File dialogs, help and folders go through the
 * std::function members set in the constructor, which tests can replace.
 */
#include "app/cadrel_app.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QUrl>

#include "app/about_dialog.h"
#include "app/access_code_dialog.h"
#include "app/commands.h"
#include "app/language_dialog.h"
#include "app/main_frame.h"
#include "app/manual_page.h"
#include "app/port_dialog.h"
#include "app/transfer_dialog.h"
#include "editors/channel_page.h"
#include "editors/fm_radio_dialog.h"
#include "lang/text_keys.h"
#include "link/line_trace.h"
#include "view/cadrel_view.h"
#include "view/language_fonts.h"
#include "view/print_commands.h"

// The icons are compiled into the static library; its resources must be
// registered by hand, outside any namespace.
static void InitIconResources() { Q_INIT_RESOURCE(icons); }

namespace tq940::gui {
namespace {

// Filter of the open and save dialogs; the pattern in parentheses is what Qt matches.
constexpr char kFileFilter[] = "Radio Program Data Files(*.pgm)";

QString ToQ(const std::string& s) { return QString::fromStdString(s); }
std::string ToStd(const QString& s) { return s.toStdString(); }

}  // namespace

QString HelpFilePath(const QString& languagePath) {
  // "lang/en.ini" becomes "lang/en.chm"; a path with no dot gives ".chm" alone.
  const qsizetype dot = languagePath.lastIndexOf(u'.');
  return (dot < 0 ? QString() : languagePath.left(dot)) + QStringLiteral(".chm");
}

// Members are built in declaration order, so settings_ exists before language_ and document_ use
// it, and qtMessages_ exists before messages_ may point at it.
CCadrelApp::CCadrelApp(std::string exeDirectory, MessageService* messages)
    : settings_(std::move(exeDirectory)),
      language_(settings_),
      messages_(messages ? messages : &qtMessages_),
      document_(settings_, *messages_),
      editor_(document_),
      link_(settings_.SettingsPath()) {
  InitIconResources();
  link_.KeepTraceIn(LastTransferTracePath());  // for Save diagnostics
  openHelp = [](const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  openFolder = openHelp;  // the desktop's viewer of the folder
  askOpenPath = [this] {
    return QFileDialog::getOpenFileName(frame_.get(), QString(), QString(), kFileFilter);
  };
  askSavePath = [this](const QString& proposed) {
    QFileDialog dialog(frame_.get(), QString(), QString(), kFileFilter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("pgm"));
    dialog.selectFile(proposed);
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
  };
}

CCadrelApp::~CCadrelApp() {
  frame_.reset();
  link_.Shutdown();
}

QString CCadrelApp::Text(std::string_view key) const { return ToQ(language_.GetText(key)); }

QString CCadrelApp::WindowName() const { return Text(key::kWindowName); }

bool CCadrelApp::InitInstance(const QStringList& arguments) {
  // Checked before anything is shown, with a fixed text, since no language file is chosen yet.
  if (!settings_.SettingsFileExists()) {
    messages_->Show({kNoSettingsText, {}, {}, MsgIcon::Error, MsgButtons::Ok});
    return false;
  }
  // The language is chosen before its font and the message boxes use it; silentNew makes the New
  // below ask nothing.
  settings_.ChooseLanguage();
  ApplyLanguageFont(language_);
  qtMessages_.SetLanguage(&language_);
  settings_.silentNew = true;

  frame_ = std::make_unique<CMainFrame>(*this);
  frame_->UpdateRecentFiles(recent_.Load());

  QString file;
  // The first argument not starting with '-' is the file; any later ones are ignored.
  for (const QString& a : arguments) {
    if (!a.startsWith(u'-')) {
      file = a;
      break;
    }
  }
  if (file.isEmpty()) {
    if (!document_.OnNewDocument()) return false;
    editor_.Reset();
    frame_->View()->OnInitialUpdate();
    TranslateMenu();
  } else {
    // A file that cannot be opened has been reported; the program goes on
    // with the new document the open has left.
    OpenDocumentFile(file);
  }
  frame_->show();
  frame_->setWindowTitle(WindowName());
  return true;
}

void CCadrelApp::FinishEdits() {
  if (frame_) frame_->View()->FinishEdits();
}

void CCadrelApp::Dispatch(const std::function<void()>& command) {
  FinishEdits();
  command();
}

void CCadrelApp::RunCommand(int id) {
  // Recent-file ids index the stored list by id - kFileMru1; value() gives an empty path past the
  // list's end, and an empty path opens nothing.
  if (id >= cmd::kFileMru1 && id < cmd::kFileMru1 + RecentFiles::kMax) {
    const QString path = recent_.Load().value(id - cmd::kFileMru1);
    if (!path.isEmpty()) Dispatch([this, path] { OpenDocumentFile(path); });
    return;
  }
  // Unknown ids and table entries without a handler do nothing; the handler is a member-function
  // pointer called on this object.
  if (const Command* c = FindCommand(id); c != nullptr && c->handler != nullptr)
    Dispatch([this, handler = c->handler] { (this->*handler)(); });
}

void CCadrelApp::OpenDroppedFiles(const QStringList& paths) {
  // Each file gets its own Dispatch, so every open offers to save the document it replaces; &path
  // stays valid because Dispatch runs the command at once.
  for (const QString& path : paths) Dispatch([this, &path] { OpenDocumentFile(path); });
}

bool CCadrelApp::CanClose() {
  FinishEdits();
  return SaveModified();
}

bool CCadrelApp::SaveModified() {
  // The name shown is the file path, or the title for a document never saved.
  if (!document_.IsModified()) return true;
  const std::string name = document_.PathName().empty() ? document_.Title() : document_.PathName();
  switch (messages_->Show({std::string(key::kWarnModified), name, std::string(key::kPrompt), MsgIcon::Warning,
                           MsgButtons::YesNoCancel})) {
    // Yes or Ok saves to the current path (DoSave asks for one when it is empty); a cancelled or
    // failed save counts as staying.
    case MsgResult::Yes:
    case MsgResult::Ok:
      return DoSave(ToQ(document_.PathName()));
    case MsgResult::No:
      return true;
    case MsgResult::Cancel:
    case MsgResult::Diagnose:
      break;
  }
  return false;
}

bool CCadrelApp::OpenDocumentFile(const QString& path) {
  if (!SaveModified()) return false;
  settings_.silentNew = true;
  const Status status = document_.OpenDocumentFile(ToStd(path));
  // Open has run a New even when the file could not be read.
  editor_.Reset();
  // A path that fails to open leaves the recent list, so a stale entry goes after one try.
  if (status)
    recent_.Add(path);
  else
    recent_.Remove(path);
  // Without a window (before InitInstance) only the document and the recent list change.
  if (frame_) {
    frame_->UpdateRecentFiles(recent_.Load());
    frame_->View()->OnInitialUpdate();
    TranslateMenu();
  }
  return status.ok;
}

void CCadrelApp::OnFileNew() {
  if (!SaveModified()) return;
  if (document_.OnNewDocument()) {
    editor_.Reset();
    frame_->View()->OnInitialUpdate();
    TranslateMenu();
  }
}

void CCadrelApp::OnFileOpen() {
  const QString path = askOpenPath();
  if (!path.isEmpty()) OpenDocumentFile(path);
}

void CCadrelApp::OnFileSave() {
  // Saving over an existing file first asks the document to confirm; a document with no path goes
  // to DoSave's dialog instead.
  if (!document_.PathName().empty() && !document_.ConfirmSave()) return;
  document_.RefreshDerivedFields();
  DoSave(ToQ(document_.PathName()));
}

void CCadrelApp::OnFileSaveAs() { DoSave(QString()); }

bool CCadrelApp::DoSave(const QString& path) {
  QString target = path;
  if (target.isEmpty()) {
    const QString proposed = document_.PathName().empty()
                                 ? ToQ(document_.Title()) + QStringLiteral(".pgm")
                                 : ToQ(document_.PathName());
    target = askSavePath(proposed);
    if (target.isEmpty()) return false;
  }
  // The document tells the user when the file cannot be written.
  if (!document_.SaveTo(ToStd(target))) return false;
  // Only a successful write marks the editor clean and adds the path to the recent list.
  editor_.MarkClean();
  recent_.Add(target);
  if (frame_) frame_->UpdateRecentFiles(recent_.Load());
  return true;
}

void CCadrelApp::OnFilePrint() { frame_->Printing()->OnFilePrint(); }
void CCadrelApp::OnFilePrintPreview() { frame_->Printing()->OnFilePrintPreview(); }
void CCadrelApp::OnFilePrintSetup() { frame_->Printing()->OnFilePrintSetup(); }
void CCadrelApp::OnAppExit() { frame_->close(); }

ChannelPage* CCadrelApp::ShownChannelPage() const {
  if (!frame_) return nullptr;
  CCadrelView* view = frame_->View();
  // Null unless the channel page is the tab shown, which makes the row commands do nothing
  // elsewhere.
  return view->TabCtrl()->currentWidget() == view->ChannelPage() ? view->ChannelPage() : nullptr;
}

void CCadrelApp::OnEditUndo() { editor_.Undo(); }
void CCadrelApp::OnEditRedo() { editor_.Redo(); }

// The row commands act on the channel page when it is shown (their menu
// items are disabled otherwise; a stray shortcut does nothing).
void CCadrelApp::OnEditCut() {
  if (ChannelPage* page = ShownChannelPage()) page->Cut();
}
void CCadrelApp::OnEditCopy() {
  if (ChannelPage* page = ShownChannelPage()) page->Copy();
}
void CCadrelApp::OnEditPaste() {
  if (ChannelPage* page = ShownChannelPage()) page->Paste();
}
void CCadrelApp::OnEditDelete() {
  if (ChannelPage* page = ShownChannelPage()) page->DeleteChannels();
}
void CCadrelApp::OnEditInsert() {
  if (ChannelPage* page = ShownChannelPage()) page->InsertEmptyChannel();
}
void CCadrelApp::OnEditMoveUp() {
  if (ChannelPage* page = ShownChannelPage()) page->MoveChannels(-1);
}
void CCadrelApp::OnEditMoveDown() {
  if (ChannelPage* page = ShownChannelPage()) page->MoveChannels(+1);
}
void CCadrelApp::OnEditSort() {
  if (ChannelPage* page = ShownChannelPage()) page->SortChannels();
}
void CCadrelApp::OnEditApply() {
  if (ChannelPage* page = ShownChannelPage()) page->ApplyToSelected();
}
void CCadrelApp::OnEditSelectAll() {
  if (ChannelPage* page = ShownChannelPage()) page->SelectAll();
}

void CCadrelApp::OnReadData() {
  TransferDialog dialog(*this, true, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnWriteData() {
  TransferDialog dialog(*this, false, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnFmRadio() {
  FmRadioDialog dialog(editor_, language_, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnTestMode() {
  AccessCodeDialog dialog(*this, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnPort() {
  PortDialog dialog(*this, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnLanguage() {
  LanguageDialog dialog(*this, frame_.get());
  dialog.exec();
}

void CCadrelApp::OnNextLanguage() {
  const auto next = NextLanguageFile(settings_.ExeDirectory(), settings_.LanguagePath());
  if (!next) return;
  settings_.SetLanguagePath(*next);
  // The language is applied for this run even when storing it fails; CheckStored then warns.
  const Status stored = settings_.StoreLanguage(*next);
  ApplyLanguage();
  CheckStored(stored);
}

void CCadrelApp::OnHelp() {
  QString path = HelpFilePath(ToQ(settings_.LanguagePath()));
  // Falls back to the manual page when no .chm sits beside the language file; an empty fallback
  // opens nothing.
  if (!QFileInfo::exists(path)) path = ManualPagePath(ToQ(settings_.ExeDirectory()), ToQ(settings_.LanguagePath()));
  if (!path.isEmpty()) openHelp(path);
}

void CCadrelApp::OnAbout() {
  AboutDialog dialog(language_, frame_.get());
  dialog.exec();
}

void CCadrelApp::TranslateMenu() {
  if (frame_) frame_->TranslateMenu(language_);
}

void CCadrelApp::ApplyLanguage() {
  ApplyLanguageFont(language_);
  TranslateMenu();
  RefreshViews();
}

void CCadrelApp::RefreshViews() {
  // Without a window only the band limits are reloaded into the document.
  if (frame_)
    frame_->View()->RefreshViews();
  else
    document_.LoadBandLimits();
}

void CCadrelApp::SetPortText(int port) {
  if (frame_) frame_->SetPortText(port);
}

void CCadrelApp::CheckStored(const Status& stored) {
  // Successes, and every failure after the first, stay silent, so a settings file that cannot be
  // written warns once a run.
  if (stored || toldStoreFailure_) return;
  toldStoreFailure_ = true;
  messages_->Show({stored.messageKey, stored.detail, std::string(key::kError), MsgIcon::Warning, MsgButtons::Ok});
}

}  // namespace tq940::gui
