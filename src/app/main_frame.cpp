/*
 * Builds the main window around a CCadrelView, with one QAction per entry of Commands(); each
 * action sends its id to CCadrelApp::RunCommand when triggered. The constructor creates the menus,
 * then the toolbar, then the status bar. The toolbar takes its actions from those CreateMenus
 * made, and SetPortText writes into the pane CreateStatusBar made, so this order is required.
 * TranslateMenu replaces the built-in texts with language texts and keeps the bare Undo and Redo
 * texts. UpdateEditCommands adds the next step's name to those texts and enables only the Edit
 * commands that can act now. Closing the window and dropping files both go through the app.
 */
#include "app/main_frame.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <algorithm>
#include <iterator>

#include "app/cadrel_app.h"
#include "app/commands.h"
#include "lang/ini_file.h"
#include "lang/language.h"
#include "lang/text_keys.h"
#include "link/port_info.h"
#include "link/port_map.h"
#include "view/cadrel_view.h"
#include "view/print_commands.h"
#include "editors/channel_page.h"
#include "editors/document_editor.h"
#include "rules/history.h"

namespace tq940::gui {
namespace {

// Every action carries its command id under this property name, including the recent-file entries.
constexpr char kCommandProperty[] = "commandId";

// The keyboard LED the kernel shows for Num Lock, when it has one we may read.
QString FindNumLockLed() {
  const QDir leds(QStringLiteral("/sys/class/leds"));
  for (const QString& name : leds.entryList({QStringLiteral("*::numlock")}, QDir::AllEntries)) {
    const QString file = leds.filePath(name + QStringLiteral("/brightness"));
    // The first matching LED whose brightness file can be read wins; an empty result means no Num
    // Lock pane polling.
    if (QFileInfo(file).isReadable()) return file;
  }
  return {};
}

}  // namespace

CMainFrame::CMainFrame(CCadrelApp& app) : app_(app) {
  setObjectName(QStringLiteral("MainFrame"));
  setWindowIcon(QIcon(QStringLiteral(":/icons/tq940-48.png")));
  view_ = new CCadrelView(app.Document(), app.Editor(), app.Lang(), app.Messages(), this);
  setCentralWidget(view_);
  printing_ = new PrintCommands(*view_, app.Lang(), this);
  // CreateToolBar dereferences Action(id), so CreateMenus must run first.
  CreateMenus();
  CreateToolBar();
  CreateStatusBar();
  // The only context menu a main window offers lists its toolbars by an
  // untranslated name; the toolbar is not meant to be hidden anyway.
  setContextMenuPolicy(Qt::NoContextMenu);
  // Any of these three signals recomputes which Edit commands are enabled and their Undo/Redo
  // texts.
  connect(view_, &CCadrelView::editStateChanged, this, &CMainFrame::UpdateEditCommands);
  connect(&app.Editor(), &DocumentEditor::historyChanged, this, &CMainFrame::UpdateEditCommands);
  connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateEditCommands);

  // The maximum equals the starting size, so the window can shrink but never grows past 1000 x
  // 700.
  setMaximumSize(kWidth, kHeight);
  resize(kWidth, kHeight);
  // The window is centred on the primary screen's available area; without a screen it keeps the
  // default position.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) {
    QRect r(QPoint(0, 0), size());
    r.moveCenter(screen->availableGeometry().center());
    move(r.topLeft());
  }
  setAcceptDrops(true);
  // SetPortText writes into portPane_, which exists only after CreateStatusBar.
  SetPortText(app.Settings().Com());
  setWindowTitle(app.WindowName());
}

CMainFrame::~CMainFrame() { app_.Port().Close(); }

QAction* CMainFrame::AddAction(const Command& c) {
  // The built-in text shows until TranslateMenu runs. The lambda copies the id, so it does not
  // depend on the Command staying alive.
  auto* a = new QAction(QString::fromUtf8(c.builtIn), this);
  a->setProperty(kCommandProperty, c.id);
  a->setShortcuts(c.Keys());
  // QMap::insert replaces an earlier action of the same id in the lookup.
  actions_.insert(c.id, a);
  CCadrelApp* app = &app_;
  const int id = c.id;
  connect(a, &QAction::triggered, this, [app, id] { app->RunCommand(id); });
  return a;
}

void CMainFrame::CreateMenus() {
  const char* titles[kMenuCount] = {"&File", "&Edit", "&Program", "&Settings", "&Help"};
  for (const char* t : titles) menus_ << menuBar()->addMenu(QString::fromUtf8(t));
  // Separators go where the menu's groups change.
  const int groupEnds[] = {cmd::kFileSaveAs, cmd::kFileCompare, cmd::kFilePrintSetup, cmd::kEditRedo,
                           cmd::kEditClear, cmd::kEditSort, cmd::kCompareRadio, cmd::kHelp, cmd::kSaveDiagnostics};
  for (const Command& c : Commands()) {
    QAction* a = AddAction(c);
    if (c.menu == Menu::None) continue;
    // Menu value n goes to menus_[n - 1], so the titles above must follow the Menu order.
    QMenu* menu = menus_[static_cast<int>(c.menu) - 1];
    // The kMax recent-file entries and their separator go just above Exit, hidden until
    // UpdateRecentFiles fills them.
    if (c.id == cmd::kAppExit) {
      for (int i = 0; i < RecentFiles::kMax; ++i) {
        QAction* recent = menu->addAction(QString());
        recent->setProperty(kCommandProperty, cmd::kFileMru1 + i);
        recent->setVisible(false);
        CCadrelApp* app = &app_;
        const int id = cmd::kFileMru1 + i;
        connect(recent, &QAction::triggered, this, [app, id] { app->RunCommand(id); });
        recentActions_ << recent;
      }
      menu->addSeparator();
    }
    menu->addAction(a);
    if (std::find(std::begin(groupEnds), std::end(groupEnds), c.id) != std::end(groupEnds)) {
      QAction* separator = menu->addSeparator();
      // The separator after Print Setup comes right before the recent entries, so it is kept and
      // hidden along with them.
      if (c.id == cmd::kFilePrintSetup) recentSeparator_ = separator;
    }
  }
}

void CMainFrame::CreateToolBar() {
  QToolBar* bar = addToolBar(QStringLiteral("Toolbar"));
  bar->setObjectName(QStringLiteral("Toolbar"));
  bar->setMovable(true);
  bar->setAllowedAreas(Qt::AllToolBarAreas);
  bar->setIconSize(QSize(24, 24));
  for (int id : ToolbarLayout()) {
    // Id 0 in the layout stands for a separator; every other id must name a command that has an
    // action.
    if (id == 0) {
      bar->addSeparator();
      continue;
    }
    const Command* c = FindCommand(id);
    QAction* a = Action(id);
    const QIcon bundled(QString::fromUtf8(c->iconFile));
    // A themed icon is preferred, with the bundled file as its fallback.
    a->setIcon(c->themeIcon ? QIcon::fromTheme(QString::fromUtf8(c->themeIcon), bundled) : bundled);
    bar->addAction(a);
  }
}

void CMainFrame::CreateStatusBar() {
  portPane_ = new QLabel(this);
  portPane_->setObjectName(QStringLiteral("PortPane"));
  // The sample text plus 8 px leaves room for two-digit port numbers without the pane resizing.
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
    // Called once at once, so the pane is correct before the first 500 ms tick.
    UpdateNumLock();
  }
}

void CMainFrame::UpdateNumLock() {
  QFile led(numLockLed_);
  // An unreadable file or a brightness of 0 both show as off.
  const bool on = led.open(QIODevice::ReadOnly) && led.readAll().trimmed().toInt() > 0;
  numLockPane_->setText(on ? QStringLiteral("NUM") : QString());
}

// QList::value returns null for a position outside the menus.
QMenu* CMainFrame::TopMenu(int position) const { return menus_.value(position); }

namespace {

// A menu text without its mnemonic marks and its shortcut column: what a
// toolbar button and assistive technology say.
QString PlainText(QString text) {
  // Example: "&Save As...\tCtrl+Shift+S" is cut to "&Save As..." here, loses its "&", loses the
  // "...", and comes out as "Save As".
  if (const qsizetype tab = text.indexOf(u'\t'); tab >= 0) text.truncate(tab);
  // A literal "&&" is parked as \x01 so the single-& removal spares it; it comes back as one "&"
  // further down.
  text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  // A mnemonic in brackets, as Chinese texts write it ("新建(&N)"), goes whole.
  static const QRegularExpression bracketed(QStringLiteral("\\s*\\(&[^)]\\)"));
  text.remove(bracketed);
  text.remove(u'&');
  text.replace(u'\x01', u'&');
  if (text.endsWith(QStringLiteral("..."))) text.chop(3);
  return text.trimmed();
}

}  // namespace

void CMainFrame::TranslateMenu(const Language& language) {
  // MenuTitleKeys must hold at least one key per menu, in menus_ order.
  for (int i = 0; i < menus_.size(); ++i)
    menus_[i]->setTitle(QString::fromStdString(language.GetText(MenuTitleKeys()[static_cast<std::size_t>(i)])));
  for (const Command& c : Commands()) {
    QAction* a = Action(c.id);
    if (a == nullptr) continue;
    // Undo and Redo keep their bare translated texts so UpdateEditCommands can rebuild them with
    // each step's name.
    if (c.id == cmd::kEditUndo) undoText_ = QString::fromStdString(language.GetText(c.menuKey));
    if (c.id == cmd::kEditRedo) redoText_ = QString::fromStdString(language.GetText(c.menuKey));
    // Only toolbar commands get a tip, cut to kToolTipChars.
    const QString tip =
        c.toolbar != 0 ? QString::fromStdString(ini::CutToChars(language.GetText(TipKey(c.id)), kToolTipChars))
                       : QString();
    if (c.menuKey != nullptr) {
      QString text = QString::fromStdString(language.GetText(c.menuKey));
      // The shortcut column shows only what the language file puts after a
      // tab; an empty column keeps Qt from adding the shortcut by itself.
      if (!text.contains(u'\t') && !a->shortcut().isEmpty()) text += u'\t';
      a->setText(text);
      a->setIconText(PlainText(text));
    } else {
      // A command without a menu key is named by its tip, which is empty unless it is on the
      // toolbar.
      a->setText(tip);
      a->setIconText(tip);
    }
    if (c.toolbar != 0) a->setToolTip(tip);
  }
  if (auto* bar = findChild<QToolBar*>(QStringLiteral("Toolbar"))) {
    const QString name = QString::fromStdString(language.GetText(key::kToolbarName));
    // The accessible interface is dropped only when the name really changes.
    if (bar->windowTitle() != name) {
      bar->setWindowTitle(name);
      bar->setAccessibleName(name);
      // Qt's interface of a toolbar keeps the title it was made with; a new
      // one, made at the next query, reads the new name.
      QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(QAccessible::queryAccessibleInterface(bar)));
    }
  }
  menuBar()->update();
  // The setText calls above removed the step names, so they are put back here.
  UpdateEditCommands();
}

void CMainFrame::UpdateEditCommands() {
  // Before CreateMenus has made the actions there is nothing to update.
  if (Action(cmd::kEditUndo) == nullptr) return;
  const History& history = app_.Editor().Steps();
  const Language& language = app_.Lang();
  // "Undo “Channel 5 RX frequency”": the step's name before the shortcut column.
  auto named = [&](QAction* a, const QString& base, const Step* step) {
    a->setEnabled(step != nullptr);
    // An empty base text, before the first translation, leaves the built-in text in place and
    // updates only the enabled state.
    if (base.isEmpty()) return;
    QString text = base;
    if (step != nullptr) {
      const qsizetype tab = text.indexOf(u'\t');
      const QString plain = tab < 0 ? text : text.left(tab);
      // Example: the base "&Undo\tCtrl+Z" with the step "Channel 5 RX frequency" formats "&Undo"
      // and the step name by kMenuStep, then appends "\tCtrl+Z" again.
      const QString withName = QString::fromStdString(
          FormatText(key::kMenuStep, {plain.toStdString(), FormatStepName(step->name, language)}, language));
      text = tab < 0 ? withName : withName + text.mid(tab);
    }
    a->setText(text);
    a->setIconText(PlainText(text));
  };
  named(Action(cmd::kEditUndo), undoText_, history.NextUndo());
  named(Action(cmd::kEditRedo), redoText_, history.NextRedo());

  ChannelPage* page = view_->ChannelPage();
  // Row commands act only while the channel page is the current tab and the window is enabled.
  const bool rows = page != nullptr && view_->TabCtrl()->currentWidget() == page && isEnabled();
  const bool chosen = rows && !page->ChosenChannels().empty();
  // Cut and Copy need chosen channels; Paste, Insert, Clear and the moves ask the page instead.
  Action(cmd::kEditCut)->setEnabled(chosen && page->CanDelete());
  Action(cmd::kEditCopy)->setEnabled(chosen);
  Action(cmd::kEditPaste)->setEnabled(rows && page->CanPaste());
  Action(cmd::kEditClear)->setEnabled(rows && page->CanDelete());
  Action(cmd::kEditInsert)->setEnabled(rows && page->CanInsert());
  Action(cmd::kEditMoveUp)->setEnabled(rows && page->CanMove(-1));
  Action(cmd::kEditMoveDown)->setEnabled(rows && page->CanMove(+1));
  Action(cmd::kEditSort)->setEnabled(rows);
  Action(cmd::kEditApply)->setEnabled(rows && page->CanApplyToSelected());
  Action(cmd::kEditSelectAll)->setEnabled(rows);
}

void CMainFrame::SetPortText(int port) {
  portPane_->setText(QStringLiteral("COM%1").arg(port));
  // The tool tip names the device the settings map this port number to.
  const std::string device = PortDevice(port, app_.Settings().SettingsPath());
  portPane_->setToolTip(QString::fromStdString(PortDescription(device)));  // with its USB socket
}

QString CMainFrame::PortText() const { return portPane_->text(); }

void CMainFrame::UpdateRecentFiles(const QStringList& files) {
  const QString home = QDir::homePath();
  for (int i = 0; i < recentActions_.size(); ++i) {
    QAction* a = recentActions_[i];
    a->setVisible(i < files.size());
    if (i >= files.size()) continue;
    QString shown = QDir::toNativeSeparators(files[i]);
    // Example: "/home/user/a&b.tq" is shown as "&1 ~/a&&b.tq", so the digit is the mnemonic and
    // the file's "&" stays literal.
    if (shown.startsWith(home + u'/')) shown = u'~' + shown.mid(home.size());
    shown.replace(u'&', QStringLiteral("&&"));
    a->setText(QStringLiteral("&%1 %2").arg(i + 1).arg(shown));
    // The full path is kept as data, whatever the shortened text shows.
    a->setData(files[i]);
  }
  // recentSeparator_ is set by CreateMenus, because kFilePrintSetup is one of the group ends.
  recentSeparator_->setVisible(!files.isEmpty());
}

void CMainFrame::closeEvent(QCloseEvent* event) {
  // CCadrelApp::CanClose can veto; the port is closed only once closing is certain.
  if (!app_.CanClose()) {
    event->ignore();
    return;
  }
  app_.Port().Close();
  event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
  // Any URL drag is accepted here; non-local URLs are filtered out on drop.
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
  QStringList paths;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) paths << url.toLocalFile();
  // The drop is accepted even when no local path came with it, and an empty list still reaches
  // OpenDroppedFiles.
  event->acceptProposedAction();
  // Opened after the drop has finished, so that the program the files came
  // from is not held up by our questions and messages.
  QTimer::singleShot(0, this, [this, paths] {
    activateWindow();
    app_.OpenDroppedFiles(paths);
  });
}

}  // namespace tq940::gui
