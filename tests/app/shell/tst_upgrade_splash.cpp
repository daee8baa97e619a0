#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/schema_upgrade_progress.h"
#include "app/shell/upgrade_splash.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/prefs/preferences.h"
#include "tests/support/app_usage_register.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

// "done/total|title|detail" of each report the host's splash heard.
QCoro::Task<QVariant> recordReport(QStringList *reports, engine::MethodCall call)
{
    const QVariantMap arguments = call.arguments.toMap();
    reports->append(QStringLiteral("%1/%2|%3|%4")
                        .arg(arguments.value(engine::channel_names::kDoneArgument).toInt())
                        .arg(arguments.value(engine::channel_names::kTotalArgument).toInt())
                        .arg(arguments.value(engine::channel_names::kTitleArgument).toString(),
                             arguments.value(engine::channel_names::kDetailArgument).toString()));
    co_return QVariant();
}

} // namespace

class TestUpgradeSplash : public QObject {
    Q_OBJECT
    int m_counter = 0;

private slots:
    void stepShown_data()
    {
        QTest::addColumn<int>("done");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("expected");
        QTest::newRow("begun: the first step is under way") << 0 << 5 << 1;
        QTest::newRow("two behind: the third") << 2 << 5 << 3;
        QTest::newRow("all behind: the last") << 5 << 5 << 5;
        QTest::newRow("no steps") << 0 << 0 << 1;
    }

    void stepShown()
    {
        QFETCH(int, done);
        QFETCH(int, total);
        QFETCH(int, expected);
        QCOMPARE(UpgradeSplash::stepShown(done, total), expected);
    }

    // The start that opens an older file tells the host's splash, in the user's language, that the database is being
    // updated and which step of how many is under way; a file of the current version sends nothing.
    void upgrade_isShownOnTheSplash_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("version"); // of the file opened; 0 for the current one
        QTest::addColumn<QStringList>("expected");

        const QString en = QStringLiteral("|Updating the database for the new version|Step %1 of 6. Please keep "
                                          "Quorvel open until it is done.");
        QTest::newRow("version 6, English")
            << QStringLiteral("en") << 6
            << QStringList{"0/6" + en.arg(1), "1/6" + en.arg(2), "2/6" + en.arg(3), "3/6" + en.arg(4),
                           "4/6" + en.arg(5), "5/6" + en.arg(6), "6/6" + en.arg(6)};
        QTest::newRow("version 8, Polish")
            << QStringLiteral("pl") << 8
            << QStringList{QStringLiteral("0/1|Aktualizacja bazy danych do nowej wersji|Krok 1 z 1. Nie zamykaj "
                                          "Quorvel, dopóki się nie skończy."),
                           QStringLiteral("1/1|Aktualizacja bazy danych do nowej wersji|Krok 1 z 1. Nie zamykaj "
                                          "Quorvel, dopóki się nie skończy.")};
        QTest::newRow("current version") << QStringLiteral("en") << 0 << QStringList();
    }

    void upgrade_isShownOnTheSplash()
    {
        QFETCH(QString, language);
        QFETCH(int, version);
        QFETCH(QStringList, expected);

        engine::Preferences preferences(QDir::tempPath() + QStringLiteral("/preferences%1.ini").arg(++m_counter));
        engine::Preferences::setInstanceForTests(&preferences);
        preferences.setString(preference_keys::kSelectedLanguage, language);
        DatabaseHelper helper;
        helper.setDatabasePath(QDir::tempPath() + QStringLiteral("/upgrade%1").arg(m_counter));
        await(helper.database());
        await(helper.closeConnection());
        const SqliteFile file(helper.databaseFilePath());
        if (version == 6)
            file.exec(quorvel::tests::kDropAppUsageTotals + QStringLiteral("PRAGMA user_version = 6;"));
        else if (version != 0)
            file.exec(QStringLiteral("PRAGMA user_version = %1;").arg(version));
        tests::AppUsageRegister::write(file);

        engine::BinaryMessenger messenger;
        engine::MethodChannel splash(engine::channel_names::kSplash, messenger);
        QStringList reports;
        splash.setMethodCallHandler([&reports](engine::MethodCall call) { return recordReport(&reports, call); });
        {
            const UpgradeSplash upgradeSplash(helper.upgradeProgress(), messenger);
            await(helper.database());
            QTRY_COMPARE(reports, expected);
        }
        await(helper.closeConnection());
        engine::Preferences::setInstanceForTests(nullptr);
    }

    // A start that begins to listen while the upgrade is under way shows where it stands at once.
    void upgradeUnderWay_isShownAtOnce()
    {
        SchemaUpgradeProgress progress;
        progress.report(2, 5);
        engine::BinaryMessenger messenger;
        engine::MethodChannel splash(engine::channel_names::kSplash, messenger);
        QStringList reports;
        splash.setMethodCallHandler([&reports](engine::MethodCall call) { return recordReport(&reports, call); });
        const UpgradeSplash upgradeSplash(progress, messenger);
        QTRY_COMPARE(reports.size(), 1);
        QVERIFY2(reports.first().startsWith(QStringLiteral("2/5|")), qPrintable(reports.first()));
        progress.end();
        QVERIFY(!progress.running());
    }
};

QUORVEL_TEST_MAIN(TestUpgradeSplash)
#include "tst_upgrade_splash.moc"
