#include "app/data/db/database_helper.h"
#include "app/data/stores/session_store.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {
DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

SessionStore makeStore()
{
    return SessionStore([] { return helper().database(); },
                        [](QString key) { return helper().settings().getSettingSafe(key); },
                        [] { return helper().settings().halfHourPricing(); });
}

std::optional<double> optionalRate(const QVariant &value)
{
    return value.isNull() ? std::nullopt : std::optional(value.toDouble());
}
} // namespace

class TestSessionStore : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    SessionStore m_store = makeStore();

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    QString order() const
    {
        return file().scalar(QStringLiteral("SELECT total_cost || '|' || ilosc_sesji_poprawkowych FROM zlecenie"));
    }
    QString session(const QString &table, qint64 id, const QString &columns = QStringLiteral("cena_sesji, counted"))
    {
        const QStringList rows =
            file().rows(QStringLiteral("SELECT %1 FROM %2 WHERE id = %3").arg(columns, table).arg(id));
        return rows.isEmpty() ? QString() : rows.first();
    }
    void setHalfHour(bool halfHour)
    {
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("use_half_hour_pricing"),
                                                        halfHour ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // A work session at rate 100 with a 90-minute budget (150 half-hour), counted into the order.
    qint64 countedWorkSession()
    {
        const qint64 id =
            await(m_store.insertWorkSession(1, QStringLiteral("2024-03-05T14:07:09.123"), 100.0, std::nullopt, 90));
        await(m_store.updateTotalCost(1));
        return id;
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/sessions%1").arg(++m_counter);
        helper().resetForTests();
        helper().setDatabasePath(m_folder);
        await(helper().database());
        file().exec(
            QStringLiteral("INSERT INTO zlecenie (id, total_cost, ilosc_sesji_poprawkowych) VALUES (1, 100, 0)"));
    }

    void insertWorkSession_data()
    {
        QTest::addColumn<bool>("halfHour");
        QTest::addColumn<QVariant>("rate");       // null: none given
        QTest::addColumn<QString>("defaultRate"); // null: no setting
        QTest::addColumn<QVariant>("budget");     // null: none given
        QTest::addColumn<QString>("expected");    // cena_sesji|stawka|planowany_czas_minuty|counted
        QTest::newRow("no budget, half hours")
            << true << QVariant(100.0) << QString() << QVariant() << "50.0|100.0|NULL|0";
        QTest::newRow("no budget, whole hours")
            << false << QVariant(100.0) << QString() << QVariant() << "100.0|100.0|NULL|0";
        QTest::newRow("budget 90, half hours")
            << true << QVariant(100.0) << QString() << QVariant(90) << "150.0|100.0|90|0";
        QTest::newRow("budget 90, whole hours")
            << false << QVariant(100.0) << QString() << QVariant(90) << "200.0|100.0|90|0";
        QTest::newRow("budget 0 stored as given")
            << false << QVariant(100.0) << QString() << QVariant(0) << "100.0|100.0|0|0";
        QTest::newRow("default rate") << true << QVariant() << " 120 " << QVariant() << "60.0|120.0|NULL|0";
        QTest::newRow("default rate with comma") << true << QVariant() << "120,5" << QVariant(90) << "0.0|0.0|90|0";
        QTest::newRow("no default rate") << false << QVariant() << QString() << QVariant() << "0.0|0.0|NULL|0";
    }

    void insertWorkSession()
    {
        QFETCH(bool, halfHour);
        QFETCH(QVariant, rate);
        QFETCH(QString, defaultRate);
        QFETCH(QVariant, budget);
        QFETCH(QString, expected);
        setHalfHour(halfHour);
        if (!defaultRate.isNull())
            await(helper().settings().insertOrUpdateSetting(QStringLiteral("default_rate"), defaultRate));
        const std::optional<int> planned = budget.isNull() ? std::nullopt : std::optional(budget.toInt());
        const qint64 id = await(m_store.insertWorkSession(1, QStringLiteral("2024-03-05T14:07:09.123"),
                                                          optionalRate(rate), QStringLiteral("Logo"), planned));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), id,
                         QStringLiteral("cena_sesji, stawka, planowany_czas_minuty, counted")),
                 expected);
        QCOMPARE(session(QStringLiteral("sesje_pracy"), id,
                         QStringLiteral("zlecenie_id, czas_trwania, "
                                        "czas_trwania_sekundy, typ_wyceny, opis_sesji")),
                 QStringLiteral("1|0|0|special_hourly|Logo"));
        QCOMPARE(order(), QStringLiteral("100.0|0"));
    }

    void insertSession_pricesRevisionsAndCountsThem()
    {
        const qint64 fixed = await(m_store.insertSession(1, QStringLiteral("2024-03-05T14:07:09.123"), std::nullopt,
                                                         QStringLiteral("fixed_price"), 0.0, 250.0));
        const qint64 byHour = await(m_store.insertSession(1, QStringLiteral("2024-03-05T15:00:00.000"), std::nullopt,
                                                          QStringLiteral("fixed_price"), 80.0, std::nullopt));
        QCOMPARE(session(QStringLiteral("sesje_poprawkowe"), fixed, QStringLiteral("cena_sesji, stawka, typ_wyceny")),
                 QStringLiteral("250.0|0.0|fixed_price"));
        QCOMPARE(session(QStringLiteral("sesje_poprawkowe"), byHour, QStringLiteral("cena_sesji, opis_sesji")),
                 QStringLiteral("40.0|NULL"));
        QCOMPARE(order(), QStringLiteral("100.0|2"));
    }

    void updateTotalCost_countsEachSessionOnce()
    {
        const qint64 work = countedWorkSession();
        QCOMPARE(order(), QStringLiteral("250.0|0"));
        await(m_store.updateTotalCost(1));
        QCOMPARE(order(), QStringLiteral("250.0|0"));

        // Two counts started together, as a persist and an add may be: each session is added once.
        await(m_store.insertSession(1, QStringLiteral("2024-03-05T15:00:00.000"), std::nullopt,
                                    QStringLiteral("fixed_price"), 100.0, 30.0));
        auto first = m_store.updateTotalCost(1);
        auto second = m_store.updateTotalCost(1);
        await(std::move(first));
        await(std::move(second));
        QCOMPARE(order(), QStringLiteral("280.0|1"));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), work), QStringLiteral("150.0|1"));

        await(m_store.updateTotalCost(42)); // no such order: nothing happens, nothing fails
        QCOMPARE(order(), QStringLiteral("280.0|1"));
    }

    void edits_moveOnlyACountedTotal()
    {
        setHalfHour(false);
        const qint64 work = countedWorkSession(); // 200 whole-hour
        QCOMPARE(order(), QStringLiteral("300.0|0"));
        file().exec(QStringLiteral("UPDATE sesje_pracy SET czas_trwania = 30"));

        // The budget given again keeps the budget's price above the time worked.
        await(m_store.updateWorkSessionEntry(std::nullopt, QStringLiteral("Web"), 90, work));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), work, QStringLiteral("cena_sesji, stawka, opis_sesji")),
                 QStringLiteral("200.0|100.0|Web"));
        QCOMPARE(order(), QStringLiteral("300.0|0"));

        // A lower rate lowers the total by the difference; clearing the budget prices the time worked.
        await(m_store.updateWorkSessionEntry(50.0, std::nullopt, std::nullopt, work));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), work, QStringLiteral("cena_sesji, planowany_czas_minuty")),
                 QStringLiteral("50.0|NULL"));
        QCOMPARE(order(), QStringLiteral("150.0|0"));

        // An uncounted session's edit leaves the total: the next count adds its new price once.
        const qint64 revision = await(m_store.insertSession(1, QStringLiteral("2024-03-05T15:00:00.000"), std::nullopt,
                                                            QStringLiteral("fixed_price"), 80.0, 250.0));
        file().exec(QStringLiteral("UPDATE sesje_poprawkowe SET czas_trwania = 61"));
        await(m_store.updateCorrectionSessionEntry(std::nullopt, std::nullopt, QStringLiteral("Poprawki"), revision));
        QCOMPARE(session(QStringLiteral("sesje_poprawkowe"), revision,
                         QStringLiteral("cena_sesji, stawka, typ_wyceny, counted")),
                 QStringLiteral("160.0|80.0|special_hourly|0"));
        QCOMPARE(order(), QStringLiteral("150.0|1"));
        await(m_store.updateTotalCost(1));
        QCOMPARE(order(), QStringLiteral("310.0|1"));

        // Edits of a session that does not exist change nothing.
        await(m_store.updateCorrectionSessionEntry(10.0, std::nullopt, std::nullopt, 999));
        QCOMPARE(order(), QStringLiteral("310.0|1"));
    }

    // The one rule for worked time: whole minutes priced again, leftover seconds kept, a counted session's change of
    // price moved into the order's total (never below zero), a fixed price kept.
    void addSessionSeconds_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("pricing");
        QTest::addColumn<int>("counted");
        QTest::addColumn<int>("startSeconds");
        QTest::addColumn<int>("delta");
        QTest::addColumn<int>("startPrice");
        QTest::addColumn<int>("startTotal");
        QTest::addColumn<QString>("expectedSession"); // minutes|seconds|price
        QTest::addColumn<QString>("expectedTotal");
        // Rate 100 per hour in half hours: 0-30 min 50, 31-60 min 100, 61-90 min 150.
        QTest::newRow("counted, into the second half hour")
            << "sesje_pracy"
            << "special_hourly" << 1 << 29 * 60 + 50 << 80 << 50 << 100 << "31|10|100.0"
            << "150.0";
        QTest::newRow("uncounted leaves the total")
            << "sesje_pracy"
            << "special_hourly" << 0 << 29 * 60 + 50 << 80 << 50 << 100 << "31|10|100.0"
            << "100.0";
        QTest::newRow("time never below zero, total never below zero")
            << "sesje_poprawkowe"
            << "special_hourly" << 1 << 90 * 60 << -7200 << 150 << 60 << "0|0|50.0"
            << "0.0";
        QTest::newRow("fixed price stays") << "sesje_poprawkowe"
                                           << "fixed_price" << 1 << 0 << 7200 << 50 << 100 << "120|0|50.0"
                                           << "100.0";
    }

    void addSessionSeconds()
    {
        QFETCH(QString, table);
        QFETCH(QString, pricing);
        QFETCH(int, counted);
        QFETCH(int, startSeconds);
        QFETCH(int, delta);
        QFETCH(int, startPrice);
        QFETCH(int, startTotal);
        QFETCH(QString, expectedSession);
        QFETCH(QString, expectedTotal);
        file().exec(QStringLiteral("INSERT INTO %1 (id, zlecenie_id, czas_trwania, czas_trwania_sekundy, stawka, "
                                   "cena_sesji, typ_wyceny, counted) VALUES (7, 1, %2, %3, 100, %4, '%5', %6);"
                                   "UPDATE zlecenie SET total_cost = %7")
                        .arg(table)
                        .arg(startSeconds / 60)
                        .arg(startSeconds % 60)
                        .arg(startPrice)
                        .arg(pricing)
                        .arg(counted)
                        .arg(startTotal));
        const auto kind = table == QStringLiteral("sesje_pracy") ? SessionStore::SessionKind::work
                                                                 : SessionStore::SessionKind::correction;
        QVERIFY(await(m_store.addSessionSeconds(kind, 7, delta)));
        QCOMPARE(session(table, 7, QStringLiteral("czas_trwania, czas_trwania_sekundy, cena_sesji")), expectedSession);
        QCOMPARE(file().scalar(QStringLiteral("SELECT total_cost FROM zlecenie")), expectedTotal);
    }

    void addSessionSeconds_toAMissingSessionWritesNothing()
    {
        QVERIFY(!await(m_store.addSessionSeconds(SessionStore::SessionKind::work, 42, 60)));
        QCOMPARE(order(), QStringLiteral("100.0|0"));
    }

    void deleteWorkSession_clampsTheTotalAtZero()
    {
        const qint64 work = countedWorkSession();
        file().exec(QStringLiteral("UPDATE zlecenie SET total_cost = 30"));
        await(m_store.deleteWorkSession(work));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), work), QString());
        QCOMPARE(order(), QStringLiteral("0.0|0"));
    }

    void deleteUncountedSession_leavesTheTotal()
    {
        const qint64 work = await(
            m_store.insertWorkSession(1, QStringLiteral("2024-03-05T14:07:09.123"), 100.0, std::nullopt, std::nullopt));
        await(m_store.deleteWorkSession(work));
        QCOMPARE(order(), QStringLiteral("100.0|0"));
        await(m_store.deleteWorkSession(work)); // already gone: nothing happens
        QCOMPARE(order(), QStringLiteral("100.0|0"));
    }

    void deleteCorrectionSession_neverTakesTheCountBelowZero()
    {
        const qint64 first = await(m_store.insertSession(1, QStringLiteral("2024-03-05T14:07:09.123"), std::nullopt,
                                                         QStringLiteral("fixed_price"), 100.0, 40.0));
        const qint64 second = await(m_store.insertSession(1, QStringLiteral("2024-03-05T14:07:09.123"), std::nullopt,
                                                          QStringLiteral("fixed_price"), 100.0, 60.0));
        await(m_store.updateTotalCost(1));
        QCOMPARE(order(), QStringLiteral("200.0|2"));
        await(m_store.deleteCorrectionSession(first));
        QCOMPARE(order(), QStringLiteral("160.0|1"));

        file().exec(QStringLiteral("UPDATE zlecenie SET ilosc_sesji_poprawkowych = 0"));
        await(m_store.deleteCorrectionSession(second));
        QCOMPARE(order(), QStringLiteral("100.0|0"));
    }

    void sessionWithoutOrder_failsAndChangesNothing()
    {
        const qint64 work = countedWorkSession();
        file().exec(QStringLiteral("UPDATE sesje_pracy SET zlecenie_id = NULL"));
        QVERIFY_THROWS_EXCEPTION(std::exception, await(m_store.deleteWorkSession(work)));
        QCOMPARE(session(QStringLiteral("sesje_pracy"), work), QStringLiteral("150.0|1"));
        QCOMPARE(order(), QStringLiteral("250.0|0"));
    }
};

QUORVEL_TEST_MAIN(TestSessionStore)
#include "tst_session_store.moc"
