// The fonts a language asks for: with the Chinese language file Han text
// shows in Simplified Chinese forms (the desktop's fallback would take a
// Japanese face), also after a change of language at run time; English
// keeps the desktop's font. Writes build/screenshots/han_forms_*.png.
#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGlyphRun>
#include <QLabel>
#include <QPainter>
#include <QRawFont>
#include <QTest>
#include <QTextLayout>

#include "app/main_frame.h"
#include "app_support.h"
#include "editors/channel_page.h"
#include "grid/grid_ctrl.h"
#include "view/cadrel_view.h"

using namespace tq940;
using namespace tq940::test;

namespace {

constexpr char kSimplified[] = "Noto Sans CJK SC";
constexpr char kJapanese[] = "Noto Sans CJK JP";
// Han characters whose Simplified Chinese and Japanese forms differ.
const QString kHan = QStringLiteral("直骨");

// The family that draws the first glyph of `text` in `font`.
QString FamilyDrawing(const QFont& font, const QString& text) {
  QTextLayout layout(text, font);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> runs = layout.glyphRuns();
  return runs.isEmpty() ? QString() : runs.first().rawFont().familyName();
}

QImage Drawn(QFont font, const QString& text) {
  font.setPixelSize(64);
  QImage image(200, 90, QImage::Format_Grayscale8);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setFont(font);
  painter.setPen(Qt::black);
  painter.drawText(image.rect(), Qt::AlignCenter, text);
  return image;
}

}  // namespace

class FontsTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    IsolateUserSettings();
    desktop_ = QApplication::font();
    QVERIFY2(QFontDatabase::hasFamily(QString::fromLatin1(kSimplified)), "fonts-noto-cjk is not installed");
    // Without this the test would show nothing: the two forms must differ.
    QVERIFY(Drawn(QFont(QString::fromLatin1(kSimplified)), kHan) != Drawn(QFont(QString::fromLatin1(kJapanese)), kHan));
  }
  void cleanup() {
    app_.reset();
    folder_.reset();
  }

  void screenFontFollowsTheLanguage_data() {
    QTest::addColumn<QString>("language");
    QTest::newRow("english") << QStringLiteral("english");
    QTest::newRow("chinese") << QStringLiteral("chinese");
  }
  void screenFontFollowsTheLanguage() {
    QFETCH(QString, language);
    Start(language);
    const QFont font = QApplication::font();
    if (language == QLatin1String("english")) {
      QCOMPARE(font, desktop_);
    } else {
      QCOMPARE(FamilyDrawing(font, kHan), QString::fromLatin1(kSimplified));
      QVERIFY(Drawn(font, kHan) == Drawn(QFont(QString::fromLatin1(kSimplified)), kHan));
    }
    // Latin text keeps the desktop's face.
    QCOMPARE(FamilyDrawing(font, QStringLiteral("TQ940")), FamilyDrawing(desktop_, QStringLiteral("TQ940")));
    Shoot(language);
  }

  // The language changes at run time: the application's font and the
  // widgets that draw with their own copy of it (the grid) follow.
  void fontFollowsAChangeOfLanguage() {
    Start(QStringLiteral("english"));
    grid::CGridCtrl* grid = app_->app->MainFrame()->View()->ChannelPage()->Grid();
    const QString english = FamilyDrawing(grid->GridFont(), kHan);
    UseLanguage(QStringLiteral("chinese"));
    QCOMPARE(FamilyDrawing(QApplication::font(), kHan), QString::fromLatin1(kSimplified));
    QCOMPARE(FamilyDrawing(grid->GridFont(), kHan), QString::fromLatin1(kSimplified));
    UseLanguage(QStringLiteral("english"));
    QCOMPARE(QApplication::font(), desktop_);
    QCOMPARE(FamilyDrawing(grid->GridFont(), kHan), english);
  }

 private:
  void Start(const QString& language) {
    folder_ = std::make_unique<AppFolder>();
    folder_->Write("setting.ini", "[setup]\nlanguage=" + language.toStdString() + "\ncom=1\n");
    app_ = std::make_unique<RunningApp>();
    QVERIFY(app_->Start(folder_->path()));
  }
  void UseLanguage(const QString& language) {
    app_->app->Settings().SetLanguagePath(*folder_ / (language.toStdString() + ".lang"));
    app_->app->ApplyLanguage();
  }
  // Han characters and the tab captions, large.
  void Shoot(const QString& language) {
    QLabel label(kHan + QStringLiteral(" TQ940\n") + QString::fromStdString(app_->app->Lang().GetText("IDS_CHANNEL")) +
                 QStringLiteral(" ") + QString::fromStdString(app_->app->Lang().GetText("IDS_FUNCTION")));
    QFont big = label.font();
    big.setPixelSize(40);
    label.setFont(big);
    label.setMargin(10);
    label.adjustSize();
    QDir().mkpath(QStringLiteral(TQ940_SCREENSHOT_DIR));
    QVERIFY(label.grab().save(QStringLiteral(TQ940_SCREENSHOT_DIR "/han_forms_%1.png").arg(language)));
  }

  QFont desktop_;
  std::unique_ptr<AppFolder> folder_;
  std::unique_ptr<RunningApp> app_;
};

QTEST_MAIN(FontsTest)
#include "fonts_test.moc"
