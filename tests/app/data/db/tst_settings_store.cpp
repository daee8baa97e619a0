#include "app/data/db/database_helper.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

class TestSettingsStore : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    QStringList rowsOf(const QString &key) const
    {
        return file().rows(QStringLiteral("SELECT value FROM settings WHERE key = '%1' ORDER BY id").arg(key));
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/settings%1").arg(++m_counter);
        helper().resetForTests();
        helper().setDatabasePath(m_folder);
        await(helper().database());
    }

    void missingKey_raisesOrAnswersAbsentWithoutCreatingIt()
    {
        try {
            await(helper().settings().getSetting(QStringLiteral("default_rate")));
            QFAIL("reading a missing setting should raise");
        } catch (const SettingNotFound &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Setting not found: default_rate"));
        }
        QCOMPARE(await(helper().settings().getSettingSafe(QStringLiteral("default_rate"))), std::nullopt);
        QVERIFY(rowsOf(QStringLiteral("default_rate")).isEmpty());

        // Absent keys are never cached: a row written behind the helper's back is found next time.
        file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('default_rate', '120')"));
        QCOMPARE(await(helper().settings().getSettingSafe(QStringLiteral("default_rate"))),
                 std::optional(QStringLiteral("120")));
    }

    void write_insertsOnceThenUpdatesEveryRowOfTheKey()
    {
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("custom_directories"),
                                                        QStringLiteral("Druk,Web")));
        QCOMPARE(rowsOf(QStringLiteral("custom_directories")), QStringList{QStringLiteral("Druk,Web")});

        file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('catalog_name', 'Second')"));
        helper().dropConnection();
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Orders")));
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("catalog_name"), QStringLiteral("Zlecenia")));
        QCOMPARE(rowsOf(QStringLiteral("catalog_name")),
                 (QStringList{QStringLiteral("Zlecenia"), QStringLiteral("Zlecenia")}));
    }

    // Two first writes of a key that overlap make one row, holding the value asked last.
    void overlappingFirstWrites_keepOneRowWithTheLastValue()
    {
        SettingsStore &settings = helper().settings();
        QCoro::Task<> first = settings.insertOrUpdateSetting(QStringLiteral("custom_directories"), QStringLiteral("a"));
        QCoro::Task<> second =
            settings.insertOrUpdateSetting(QStringLiteral("custom_directories"), QStringLiteral("a,b"));
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(rowsOf(QStringLiteral("custom_directories")), QStringList{QStringLiteral("a,b")});
    }

    void booleanSettings_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored"); // null: no row
        QTest::addColumn<bool>("expected");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("copy text, absent") << "copy_order_confirmation_text" << QString() << false << "false";
        QTest::newRow("copy text, TRUE") << "copy_order_confirmation_text"
                                         << "TRUE" << true << "TRUE";
        QTest::newRow("open folder, absent") << "open_folder_after_order_creation" << QString() << true << "true";
        QTest::newRow("open folder, yes") << "open_folder_after_order_creation"
                                          << "yes" << false << "yes";
        QTest::newRow("half hour, absent") << "use_half_hour_pricing" << QString() << true << "true";
        QTest::newRow("half hour, False") << "use_half_hour_pricing"
                                          << "False" << false << "False";
    }

    void booleanSettings()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(bool, expected);
        QFETCH(QString, storedAfter);
        file().exec(QStringLiteral("DELETE FROM settings WHERE key = '%1'").arg(key));
        if (!stored.isNull())
            file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('%1', '%2')").arg(key, stored));
        helper().dropConnection();

        bool value = false;
        if (key == QLatin1String("copy_order_confirmation_text"))
            value = await(helper().settings().shouldCopyOrderConfirmationText());
        else if (key == QLatin1String("open_folder_after_order_creation"))
            value = await(helper().settings().shouldOpenFolderAfterOrderCreation());
        else
            value = await(helper().settings().getUseHalfHourPricing());
        QCOMPARE(value, expected);
        QCOMPARE(rowsOf(key), QStringList{storedAfter});
    }

    void halfHourFlag_followsTheSettingAtOnceAndAtOpen()
    {
        QVERIFY(helper().settings().halfHourPricing());
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("use_half_hour_pricing"),
                                                        QStringLiteral("false")));
        QVERIFY(!helper().settings().halfHourPricing());
        await(
            helper().settings().insertOrUpdateSetting(QStringLiteral("use_half_hour_pricing"), QStringLiteral("TRUE")));
        QVERIFY(helper().settings().halfHourPricing());

        file().exec(QStringLiteral("UPDATE settings SET value = 'false' WHERE key = 'use_half_hour_pricing'"));
        helper().dropConnection();
        await(helper().database());
        QVERIFY(!helper().settings().halfHourPricing());
    }

    void cache_answersReadsUntilTheConnectionIsDropped()
    {
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("use_bridge"))),
                 std::optional(QStringLiteral("false")));
        file().exec(QStringLiteral("UPDATE settings SET value = 'true' WHERE key = 'use_bridge'"));
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("use_bridge"))),
                 std::optional(QStringLiteral("false")));

        // A restore or an import replaces the file through dropConnection: no stale value survives it.
        helper().dropConnection();
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("use_bridge"))),
                 std::optional(QStringLiteral("true")));
    }

    // A read or a write under way when the cache is emptied (the file behind it replaced) leaves nothing in it.
    void cache_takesNothingFromWorkStartedBeforeItWasEmptied()
    {
        SettingsStore &settings = helper().settings();
        QCoro::Task<> write = settings.insertOrUpdateSetting(QStringLiteral("custom_directories"), QStringLiteral("a"));
        QCoro::Task<std::optional<QString>> read = settings.getSettingSafe(QStringLiteral("catalog_name"));
        settings.clearCache();
        await(std::move(write));
        QCOMPARE(await(std::move(read)), std::optional(QStringLiteral("Orders")));

        file().exec(QStringLiteral("UPDATE settings SET value = 'b' WHERE key = 'custom_directories'"));
        file().exec(QStringLiteral("UPDATE settings SET value = 'Zlecenia' WHERE key = 'catalog_name'"));
        QCOMPARE(await(settings.getSettingSafe(QStringLiteral("custom_directories"))),
                 std::optional(QStringLiteral("b")));
        QCOMPARE(await(settings.getSettingSafe(QStringLiteral("catalog_name"))),
                 std::optional(QStringLiteral("Zlecenia")));
    }

    void user_isOneRowWrittenWhole()
    {
        QCOMPARE(await(helper().settings().getUser()), std::nullopt);
        await(helper().settings().insertOrUpdateUser(QStringLiteral("Studio Łąka"), QStringLiteral("Kraków"),
                                                     QStringLiteral("123"), QStringLiteral("/logo.png"), 8000.0));
        await(helper().settings().insertOrUpdateUser(QStringLiteral("Studio Łąka"), QString(), QStringLiteral("123"),
                                                     QStringLiteral("/logo.png"), 9500.5));
        QCOMPARE(file().rows(QStringLiteral("SELECT company_name, address, nip, logo_path, monthly_revenue_goal "
                                            "FROM user")),
                 QStringList{QStringLiteral("Studio Łąka|NULL|123|/logo.png|9500.5")});
        const auto user = await(helper().settings().getUser());
        QVERIFY(user);
        QCOMPARE(user->value(QStringLiteral("monthly_revenue_goal")).toDouble(), 9500.5);
        QVERIFY(!user->contains(QStringLiteral("is_archive")));
    }
};

QUORVEL_TEST_MAIN(TestSettingsStore)
#include "tst_settings_store.moc"
