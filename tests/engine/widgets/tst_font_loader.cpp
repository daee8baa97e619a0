#include "engine/widgets/font_loader.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QRegularExpression>
#include <QThreadPool>

using quorvel::engine::FontLoader;

class TestFontLoader : public QObject {
    Q_OBJECT

private slots:
    // The start's load: the first screen's face is in once the wait returns, the others follow on the worker.
    void loadsInTheBackground()
    {
        const QString fetched = QStringLiteral(QUORVEL_TESTS_DIR "/../build/fonts");
        if (!QDir(fetched).exists())
            QSKIP("the fonts have not been fetched (scripts/deps)");
        QTemporaryDir dir;
        for (const QString &pattern :
             {QStringLiteral("dm-sans-*400-normal.*"), QStringLiteral("pixelify-sans-*400-normal.*")}) {
            const QStringList names = QDir(fetched).entryList({pattern}, QDir::Files);
            QVERIFY2(!names.isEmpty(), qPrintable(pattern));
            QVERIFY(QFile::copy(fetched + QLatin1Char('/') + names.first(), dir.filePath(names.first())));
        }
        QVERIFY(!QFontDatabase::families().contains(QStringLiteral("DM Sans")));

        FontLoader::loadFontsInBackground(dir.path());
        FontLoader::waitForFirstScreenFonts();
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("DM Sans")));
        QTRY_VERIFY(QFontDatabase::families().contains(QStringLiteral("Pixelify Sans")));
        FontLoader::loadFontsInBackground(fetched); // once per process
        QThreadPool::globalInstance()->waitForDone();
        QCOMPARE(FontLoader::loadFontsFrom(dir.path()), 0);
    }

    // The fonts scripts/deps fetched into the build tree: every file loads once, and DM Sans becomes known.
    void loadsEveryFontFileOnce()
    {
        const QString folder = QStringLiteral(QUORVEL_TESTS_DIR "/../build/fonts");
        if (!QDir(folder).exists())
            QSKIP("the fonts have not been fetched (scripts/deps)");
        // The first screen's face alone, then the rest.
        const QDir dir(folder);
        const QStringList fontFiles{QStringLiteral("*.ttf"), QStringLiteral("*.woff")};
        const auto count = [&dir, &fontFiles](const QString &prefix) {
            QStringList patterns;
            for (const QString &each : fontFiles)
                patterns << prefix + each;
            return int(dir.entryList(patterns, QDir::Files).size());
        };
        const int dmSans = count(QStringLiteral("dm-sans-"));
        QVERIFY(dmSans > 0);
        QCOMPARE(FontLoader::loadFontsFrom(folder, FontLoader::kFirstScreenFonts), dmSans);
        QCOMPARE(FontLoader::loadFontsFrom(folder, FontLoader::kFirstScreenFonts), 0);
        QCOMPARE(FontLoader::loadFontsFrom(folder), count(QString()) - dmSans);
        QVERIFY(QFontDatabase::families().contains(QStringLiteral("Azeret Mono")));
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
