#include "app/main_frame.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/access_code_dialog.h"
#include "app/cadrel_app.h"
#include "app/commands.h"
#include "editors/fm_radio_dialog.h"
#include "lang/ini_file.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "link/port_map.h"
#include "view/cadrel_view.h"
#include "view/print_commands.h"

namespace tq940::gui {
namespace {

constexpr char kCommandProperty[] = "commandId";

// The keyboard LED the kernel shows for Num Lock, when it has one we may read.
QString FindNumLockLed() {
  const QDir leds(QStringLiteral("/sys/class/leds"));
  for (const QString& name : leds.entryList({QStringLiteral("*::numlock")}, QDir::AllEntries)) {
    const QString file = leds.filePath(name + QStringLiteral("/brightness"));
    if (QFileInfo(file).isReadable()) return file;
  }
  return {};
}

}  // namespace

CMainFrame::CMainFrame(CCadrelApp& app) : app_(app) {
  setObjectName(QStringLiteral("MainFrame"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/tq940-48.png")));
  view_ = new CCadrelView(app, this);
  setCentralWidget(view_);
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  ConnectCommands();

  setMaximumSize(kWidth, kHeight);
  resize(kWidth, kHeight);
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  setAcceptDrops(true);
  SetPortText(app.Settings().Com());
  setWindowTitle(app.WindowName());
}

CMainFrame::~CMainFrame() { app_.Port().Close(); }

void CMainFrame::CreateMenus() {
  const char* titles[4] = {"&File", "&Program", "&Settings", "&Help"};
  for (const char* t : titles) menus_ << menuBar()->addMenu(QString::fromUtf8(t));
  auto add = [this](Menu menu, int id) {
    const CommandInfo* c = FindCommand(id);
    QAction* a = Action(id);
    if (a == nullptr) {
      a = new QAction(QString::fromUtf8(c->builtIn), this);
      a->setProperty(kCommandProperty, id);
      if (c->shortcut) a->setShortcut(QKeySequence(QString::fromUtf8(c->shortcut)));
      actions_.insert(id, a);
    }
    if (menu != Menu::None) menus_[static_cast<int>(menu) - 1]->addAction(a);
  };
  QMenu* file = menus_[0];
  add(Menu::File, cmd::kFileNew);
  add(Menu::File, cmd::kFileOpen);
  add(Menu::File, cmd::kFileSave);
  add(Menu::File, cmd::kFileSaveAs);
  file->addSeparator();
  add(Menu::File, cmd::kFilePrint);
  add(Menu::File, cmd::kFilePrintPreview);
  add(Menu::File, cmd::kFilePrintSetup);
  recentSeparator_ = file->addSeparator();
  for (int i = 0; i < RecentFiles::kMax; ++i) {
    QAction* a = file->addAction(QString());
    a->setProperty(kCommandProperty, cmd::kFileMru1 + i);
    a->setVisible(false);
    connect(a, &QAction::triggered, this, [this, a] { app_.OpenDocumentFile(a->data().toString()); });
    recentActions_ << a;
  }
  file->addSeparator();
  add(Menu::File, cmd::kAppExit);
  add(Menu::Program, cmd::kReadData);
  add(Menu::Program, cmd::kWriteData);
  menus_[1]->addSeparator();
  add(Menu::Program, cmd::kFmRadio);
  add(Menu::Program, cmd::kTestMode);
  add(Menu::Setting, cmd::kPort);
  add(Menu::Setting, cmd::kLanguage);
  add(Menu::Help, cmd::kHelp);
  add(Menu::Help, cmd::kAppAbout);
  add(Menu::None, cmd::kNextLanguage);
}

void CMainFrame::CreateToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
  bar->setObjectName(QStringLiteral("Toolbar"));
  bar->setMovable(true);
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  bar->setIconSize(QSize(24, 24));
  for (int id : ToolbarLayout()) {
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    const CommandInfo* c = FindCommand(id);
    QAction* a = Action(id);
    const QIcon bundled(QString::fromUtf8(c->iconFile));
    a->setIcon(c->themeIcon ? QIcon::fromTheme(QString::fromUtf8(c->themeIcon), bundled) : bundled);
    bar->addAction(a);
  }
}

void CMainFrame::CreateStatusBar() {
  portPane_ = new QLabel(this);
  portPane_->setObjectName(QStringLiteral("PortPane"));
  portPane_->setMinimumWidth(portPane_->fontMetrics().horizontalAdvance(QStringLiteral("COMXX")) + 8);
  numLockPane_ = new QLabel(this);
  numLockPane_->setObjectName(QStringLiteral("NumLockPane"));
  numLockPane_->setMinimumWidth(numLockPane_->fontMetrics().horizontalAdvance(QStringLiteral("NUM")) + 8);
  numLockPane_->setAlignment(Qt::AlignCenter);
  statusBar()->addWidget(portPane_);
  statusBar()->addPermanentWidget(numLockPane_);
  numLockLed_ = FindNumLockLed();
  if (!numLockLed_.isEmpty()) {
    numLockTimer_ = new QTimer(this);
    connect(numLockTimer_, &QTimer::timeout, this, &CMainFrame::UpdateNumLock);
    numLockTimer_->start(500);
    UpdateNumLock();
  }
}

void CMainFrame::UpdateNumLock() {
  QFile led(numLockLed_);
  const bool on = led.open(QIODevice::ReadOnly) && led.readAll().trimmed().toInt() > 0;
  numLockPane_->setText(on ? QStringLiteral("NUM") : QString());
}

void CMainFrame::ConnectCommands() {
  using Handler = void (CCadrelApp::*)();
  const std::pair<int, Handler> handlers[] = {
      {cmd::kFileNew, &CCadrelApp::OnFileNew},       {cmd::kFileOpen, &CCadrelApp::OnFileOpen},
      {cmd::kFileSave, &CCadrelApp::OnFileSave},     {cmd::kFileSaveAs, &CCadrelApp::OnFileSaveAs},
      {cmd::kReadData, &CCadrelApp::OnReadData},     {cmd::kWriteData, &CCadrelApp::OnWriteData},
      {cmd::kPort, &CCadrelApp::OnPort},             {cmd::kLanguage, &CCadrelApp::OnLanguage},
      {cmd::kNextLanguage, &CCadrelApp::OnNextLanguage}, {cmd::kHelp, &CCadrelApp::OnHelp},
      {cmd::kAppAbout, &CCadrelApp::OnAbout},
  };
  // A toolbar button does not take the focus from a cell editor, so an edit
  // still open is stored before any command runs. The lambdas capture plain
  // pointers, not `this`: with `this` captured beside the structured
  // binding, the undefined-behaviour sanitizer saw a null `this` here.
  CCadrelApp* app = &app_;
  CCadrelView* view = view_;
  for (const auto& [id, handler] : handlers)
    connect(Action(id), &QAction::triggered, this, [view, app, fn = handler] {
      view->FinishEdits();
      (app->*fn)();
    });
  connect(Action(cmd::kAppExit), &QAction::triggered, this, &QWidget::close);
  connect(Action(cmd::kFmRadio), &QAction::triggered, this, [this] {
    view_->FinishEdits();
    FmRadioDialog dialog(app_.Document(), app_.Lang(), this);
    dialog.exec();
  });
  connect(Action(cmd::kTestMode), &QAction::triggered, this, [this] {
    view_->FinishEdits();
    AccessCodeDialog dialog(app_, this);
    dialog.exec();
  });
  printing_ = new PrintCommands(app_, this);
  using PrintHandler = void (PrintCommands::*)();
  const std::pair<int, PrintHandler> printHandlers[] = {
      {cmd::kFilePrint, &PrintCommands::OnFilePrint},
      {cmd::kFilePrintPreview, &PrintCommands::OnFilePrintPreview},
      {cmd::kFilePrintSetup, &PrintCommands::OnFilePrintSetup},
  };
  PrintCommands* printing = printing_;
  for (const auto& [id, handler] : printHandlers)
    connect(Action(id), &QAction::triggered, this, [view, printing, fn = handler] {
      view->FinishEdits();
      (printing->*fn)();
    });
}

QMenu* CMainFrame::TopMenu(int position) const { return menus_.value(position); }

void CMainFrame::TranslateMenu(const Language& language) {
  for (int i = 0; i < menus_.size(); ++i)
    menus_[i]->setTitle(QString::fromStdString(language.GetText(MenuTitleKeys()[i])));
  for (const MenuKey& k : MenuCommandKeys()) {
    if (QAction* a = Action(k.commandId)) {
      QString text = QString::fromStdString(language.GetText(k.key));
      // The accelerator column shows only what the language file puts after
      // a tab; an empty one keeps Qt from adding the shortcut by itself.
      if (!text.contains(u'\t')) text += u'\t';
      a->setText(text);
    }
  }
  for (int id : ToolbarCommands()) {
    if (QAction* a = Action(id)) {
      const std::string tip = ini::CutToChars(language.GetText(TipKey(id)), kToolTipChars);
      a->setToolTip(QString::fromStdString(tip));
    }
  }
  menuBar()->update();
}

void CMainFrame::SetPortText(int port) {
  portPane_->setText(QStringLiteral("COM%1").arg(port));
  const std::string device = PortDevice(port, app_.Settings().SettingsPath());
  portPane_->setToolTip(QString::fromStdString(device));
}

QString CMainFrame::PortText() const { return portPane_->text(); }

void CMainFrame::UpdateRecentFiles(const QStringList& files) {
  const QString home = QDir::homePath();
  for (int i = 0; i < recentActions_.size(); ++i) {
    QAction* a = recentActions_[i];
    a->setVisible(i < files.size());
    if (i >= files.size()) continue;
    QString shown = QDir::toNativeSeparators(files[i]);
    if (shown.startsWith(home + u'/')) shown = u'~' + shown.mid(home.size());
    shown.replace(u'&', QStringLiteral("&&"));
    a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    a->setData(files[i]);
  }
  recentSeparator_->setVisible(!files.isEmpty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  view_->FinishEdits();
  if (!app_.SaveModified()) {
    event->ignore();
    return;
  }
  app_.Port().Close();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  event->acceptProposedAction();
  // Opened after the drop has finished, so that the program the files came
  // from is not held up by our questions and messages.
  QTimer::singleShot(0, this, [this, paths] {
    activateWindow();
    for (const QString& path : paths) app_.OpenDocumentFile(path);
  });
}

}  // namespace tq940::gui
