// The shared-mime-info type of ".pgm" data files: installed in a user's data
// folder it must claim our files and leave graymap images alone.
#include <QDir>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include "test_support.h"

using namespace tq940::test;

// All rows name their files with the .pgm extension, so only the content can tell the package's
// type from the graymap types.
class DesktopTest : public QObject {
  Q_OBJECT
 private slots:
  void initTestCase() {
    // A skip in initTestCase skips every test function, since the package cannot be compiled into
    // a database without this tool.
    if (QStandardPaths::findExecutable(QStringLiteral("update-mime-database")).isEmpty())
      QSKIP("update-mime-database is not installed");
    // The "mime" folder under home_ is where the database is built, because home_ becomes
    // XDG_DATA_HOME below.
    const QString mime = QString::fromStdString(home_.path()) + QStringLiteral("/mime");
    QVERIFY(QDir().mkpath(mime + QStringLiteral("/packages")));
    QVERIFY(QFile::copy(QStringLiteral(TQ940_RESOURCES_DIR "/desktop/tq940-pgm.xml"),
                        mime + QStringLiteral("/packages/tq940-pgm.xml")));
    // The tool compiles the packages folder into database files in the same folder; a nonzero exit
    // code fails the setup.
    QCOMPARE(QProcess::execute(QStringLiteral("update-mime-database"), {mime}), 0);
    // Read before the first lookup of the database.
    qputenv("XDG_DATA_HOME", home_.path().c_str());
  }

  void typeOfAFile_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("type");
    // Both data rows are 4144 bytes long: here by resizing, and in the older-version row by 30
    // text bytes plus 4114 zeros.
    QByteArray data("TQ940 Radio Program data v1.11");
    data.resize(4144);
    QTest::newRow("data file") << "radio.pgm" << data << "application/x-tq940-pgm";
    QTest::newRow("older version text") << "old.pgm" << QByteArray("TQ940 Radio Program data v1.10") + QByteArray(4114, '\0')
                                        << "application/x-tq940-pgm";
    // The explicit length of 15 (11 header characters plus four pixels) keeps the embedded zero
    // bytes, which a plain C string would cut off.
    QTest::newRow("graymap P5") << "gray.pgm" << QByteArray("P5\n2 2\n255\n\0\0\0\0", 15) << "image/x-portable-graymap";
    QTest::newRow("graymap P2") << "text.pgm" << QByteArray("P2 2 2 255 0 0 0 0\n") << "image/x-portable-graymap";
  }
  void typeOfAFile() {
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, type);
    const std::string path = files_ / name.toStdString();
    WriteFile(path, content.toStdString());
    // The default match mode weighs both the file name and the content, so this checks which type
    // wins for each content.
    QCOMPARE(QMimeDatabase().mimeTypeForFile(QString::fromStdString(path)).name(), type);
  }

 private:
  // home_ holds the database; files_ keeps the probed files apart from it.
  TempDir home_;
  TempDir files_;
};

QTEST_GUILESS_MAIN(DesktopTest)
#include "desktop_test.moc"
