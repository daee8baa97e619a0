#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>

using quorvel::engine::FontLoader;

class TestFontLoader : public QObject {
    Q_OBJECT

private slots:
    // The fonts scripts/deps fetched into the build tree: every file loads once, and DM Sans becomes known.
    void loadsEveryFontFileOnce()
    {
        const QString folder = QStringLiteral(QUORVEL_TESTS_DIR "/../build/fonts");
        if (!QDir(folder).exists())
            QSKIP("the fonts have not been fetched (scripts/deps)");
        // The first screen's face alone, then the rest.
        const int firstScreen = FontLoader::loadFontsFrom(folder, FontLoader::kFirstScreenFonts);
        QVERIFY(firstScreen > 0);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DM Sans")));
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("Pixelify Sans")));
        QCOMPARE(FontLoader::loadFontsFrom(folder, FontLoader::kFirstScreenFonts), 0);
        QVERIFY(FontLoader::loadFontsFrom(folder) > 0);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Pixelify Sans")));
        QCOMPARE(FontLoader::loadFontsFrom(folder), 0);
    }

    void skipsWhatItCannotLoad()
    {
        QTemporaryDir dir;
        QFile broken(dir.filePath(QStringLiteral("broken.woff")));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a font");
        broken.close();
        QFile license(dir.filePath(QStringLiteral("LICENSE-dm-sans")));
        QVERIFY(license.open(QIODevice::WriteOnly));
        license.close();

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("could not load .*broken.woff")));
        QCOMPARE(FontLoader::loadFontsFrom(dir.path()), 0);
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression(QStringLiteral("no fonts folder")));
        QCOMPARE(FontLoader::loadFontsFrom(dir.filePath(QStringLiteral("missing"))), 0);
    }
};

QUORVEL_TEST_MAIN(TestFontLoader)
#include "tst_font_loader.moc"
