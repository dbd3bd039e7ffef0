// The user's manual (docs/manual): every page is a language file's page,
// refers only to files that are there and only to pictures of its own
// language, keeps its table of contents whole and in step with the other
// pages, and quotes menus and captions as its language file has them. Each
// page's first screen, as a simple HTML viewer shows it, is saved as
// build/screenshots/manual-<language>.png.
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTextBrowser>

#include "qt_support.h"

using namespace tq940;
using namespace tq940::test;

namespace {

const QString kManualDir = QStringLiteral(TQ940_MANUAL_DIR);

QString ReadText(const QString& path) { return QString::fromStdString(ReadFile(path.toStdString())); }

QStringList Pages() { return QDir(kManualDir).entryList({QStringLiteral("*.html")}, QDir::Files, QDir::Name); }

// Every capture of `pattern` in `text`, in order.
QStringList Captures(const QString& text, const QString& pattern) {
  QStringList found;
  auto it = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).globalMatch(text);
  while (it.hasNext()) found << it.next().captured(1);
  return found;
}

// A language file's text as the program shows it: without the mnemonic
// marks and the shortcut after \t.
QString Shown(std::string_view value) {
  QString text = QString::fromUtf8(value.data(), qsizetype(value.size()));
  if (text.size() >= 2 && text.startsWith(u'"') && text.endsWith(u'"')) text = text.mid(1, text.size() - 2);
  if (const qsizetype tab = text.indexOf(QStringLiteral("\\t")); tab >= 0) text.truncate(tab);
  return text.remove(u'&').trimmed();
}

struct LanguageTexts {
  QSet<QString> menus;  // [String] Menu_...
  QSet<QString> all;    // every value of the file
};

LanguageTexts TextsOf(const QString& languageFile) {
  LanguageTexts texts;
  const ini::Parsed parsed(ReadFile(languageFile.toStdString()));
  parsed.ForEachKey([&](std::string_view section, std::string_view key, std::string_view value) {
    texts.all.insert(Shown(value));
    if (QString::fromUtf8(section.data(), qsizetype(section.size())).compare(u"String", Qt::CaseInsensitive) == 0 &&
        key.starts_with("Menu_"))
      texts.menus.insert(Shown(value));
  });
  return texts;
}

// The anchors the table of contents links to, in order.
QStringList ContentsAnchors(const QString& html) {
  const QStringList nav = Captures(html, QStringLiteral("<nav\\b[^>]*>(.*?)</nav>"));
  return nav.size() == 1 ? Captures(nav[0], QStringLiteral("href=\"#([^\"]*)\"")) : QStringList{};
}

}  // namespace

class ManualTest : public QObject {
  Q_OBJECT
 private slots:
  void pages_data() {
    QTest::addColumn<QString>("page");
    QVERIFY2(Pages().contains(QStringLiteral("english.html")), qPrintable(kManualDir));
    for (const QString& page : Pages()) QTest::newRow(qPrintable(page)) << page;
  }

  void pages() {
    QFETCH(QString, page);
    const QString language = QFileInfo(page).completeBaseName();
    const QString languageFile = QStringLiteral(TQ940_RESOURCES_DIR "/") + language + QStringLiteral(".lang");
    QVERIFY2(QFileInfo::exists(languageFile), qPrintable(page + " names no language file"));
    const QString html = ReadText(kManualDir + u'/' + page);

    QVERIFY2(!html.contains(QStringLiteral("<script"), Qt::CaseInsensitive), "no scripts");
    const QStringList idList = Captures(html, QStringLiteral("\\bid=\"([^\"]*)\""));
    const QSet<QString> ids(idList.begin(), idList.end());

    // Links and pictures: files of the manual, or anchors of the page.
    for (const QString& ref : Captures(html, QStringLiteral("\\b(?:src|href)=\"([^\"]*)\""))) {
      if (ref.startsWith(u'#')) {
        QVERIFY2(ids.contains(ref.mid(1)), qPrintable(page + ": no target for " + ref));
        continue;
      }
      QVERIFY2(!ref.contains(u':') && !ref.startsWith(QStringLiteral("//")),
               qPrintable(page + ": not a file of the manual: " + ref));
      QVERIFY2(QFileInfo::exists(kManualDir + u'/' + ref), qPrintable(page + ": missing " + ref));
    }

    // Pictures of the page's own language, with their true size, so that
    // a viewer lays the page out before it has loaded them.
    const QRegularExpression img(QStringLiteral("<img src=\"([^\"]*)\"\\s+width=\"(\\d+)\"\\s+height=\"(\\d+)\""));
    const int imgCount = int(html.count(QStringLiteral("<img ")));
    int checked = 0;
    for (auto it = img.globalMatch(html); it.hasNext(); ++checked) {
      const auto m = it.next();
      const QString src = m.captured(1);
      QVERIFY2(src.endsWith(u'-' + language + QStringLiteral(".png")),
               qPrintable(page + ": a picture of another language: " + src));
      const QSize size = QImageReader(kManualDir + u'/' + src).size();
      QCOMPARE(QSize(m.captured(2).toInt(), m.captured(3).toInt()), size);
    }
    QVERIFY2(checked == imgCount && checked > 0, "every <img> has src, width and height, in that order");

    // The table of contents names every section, and every section is there.
    const QStringList contents = ContentsAnchors(html);
    QVERIFY2(!contents.isEmpty(), "a table of contents");
    QStringList sections = Captures(html, QStringLiteral("<h2 id=\"([^\"]*)\""));
    sections.removeAll(QStringLiteral("contents"));
    QCOMPARE(contents, sections);

    // Menu items and captions as the language file has them.
    const LanguageTexts texts = TextsOf(languageFile);
    for (const QString& menu : Captures(html, QStringLiteral("<span class=\"menu\">([^<]*)</span>")))
      QVERIFY2(texts.menus.contains(menu), qPrintable(page + ": no menu item of " + language + ".lang: " + menu));
    for (const QString& ui : Captures(html, QStringLiteral("<span class=\"ui\">([^<]*)</span>")))
      QVERIFY2(texts.all.contains(ui), qPrintable(page + ": no text of " + language + ".lang: " + ui));
  }

  void pagesHaveTheSameSections() {
    const QStringList english = ContentsAnchors(ReadText(kManualDir + QStringLiteral("/english.html")));
    for (const QString& page : Pages()) QCOMPARE(ContentsAnchors(ReadText(kManualDir + u'/' + page)), english);
  }

  void everyPictureIsUsed() {
    QSet<QString> used;
    for (const QString& page : Pages())
      for (const QString& src : Captures(ReadText(kManualDir + u'/' + page), QStringLiteral("<img src=\"([^\"]*)\"")))
        used.insert(src);
    for (const QString& file : QDir(kManualDir + QStringLiteral("/images")).entryList(QDir::Files))
      QVERIFY2(used.contains(QStringLiteral("images/") + file), qPrintable("no page shows images/" + file));
  }

  // The first screen of each page in a 900 x 700 viewer.
  void screenshots_data() { pages_data(); }
  void screenshots() {
    QFETCH(QString, page);
    QTextBrowser browser;
    browser.resize(900, 700);
    browser.setSource(QUrl::fromLocalFile(kManualDir + u'/' + page));
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    const QString title = Captures(ReadText(kManualDir + u'/' + page), QStringLiteral("<title>([^<]*)</title>")).value(0);
    QCOMPARE(browser.documentTitle(), title);
    QVERIFY(!browser.document()->isEmpty());
    QVERIFY(QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR)));
    const QString shot =
        QStringLiteral(TQ940_SCREENSHOT_DIR "/manual-") + QFileInfo(page).completeBaseName() + QStringLiteral(".png");
    QVERIFY(browser.grab().save(shot));
  }
};

QTEST_MAIN(ManualTest)
#include "manual_test.moc"
