#include "app/data/db/database_helper.h"
#include "app/shell/app_context.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"
#include "engine/time/timer_source.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <vector>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

DatabaseHelper &helper()
{
    return DatabaseHelper::instance();
}

const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0));

// What the orders screen would hand over: it records the order of the calls.
struct Callbacks {
    QStringList calls;
    ChipList::UpdatedCallback updated()
    {
        return [this](qint64 orderId) { calls << QStringLiteral("updated %1").arg(orderId); };
    }
    ChipList::ChangedCallback changed()
    {
        return [this](qint64 orderId) -> QCoro::Task<> { return changedTask(this, orderId); };
    }
    static QCoro::Task<> changedTask(Callbacks *self, qint64 orderId)
    {
        co_await QCoro::sleepFor(5ms);
        self->calls << QStringLiteral("changed %1").arg(orderId);
    }
};

bool throws(QCoro::Task<> task)
{
    try {
        await(std::move(task));
    } catch (const std::exception &) {
        return true;
    }
    return false;
}

} // namespace

class TestChipList : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;
    std::unique_ptr<tests::ManualTimerSource> m_source;
    std::unique_ptr<AppContext> m_context;

    SqliteFile file() const { return SqliteFile(m_folder + QStringLiteral("/Quorvel_DB.db")); }
    TimerService &timer() { return m_context->timer(); }
    ChipList &chips() { return m_context->chips(); }
    QString total() const { return file().scalar(QStringLiteral("SELECT total_cost FROM zlecenie WHERE id = 1")); }
    int writes() const { return file().scalar(QStringLiteral("SELECT n FROM writes")).toInt(); }
    QString session(qint64 id, const QString &table = QStringLiteral("sesje_pracy")) const
    {
        const QStringList rows =
            file().rows(QStringLiteral("SELECT czas_trwania, czas_trwania_sekundy, cena_sesji FROM %1 WHERE id = %2")
                            .arg(table)
                            .arg(id));
        return rows.value(0);
    }
    void setHalfHour(bool halfHour)
    {
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("use_half_hour_pricing"),
                                                        halfHour ? QStringLiteral("true") : QStringLiteral("false")));
    }
    // A session of order 1, counted into its total unless told otherwise.
    qint64 addSession(const QString &table, int minutes, int seconds, const QString &rate, double price,
                      const QString &pricing = QStringLiteral("special_hourly"), const QString &planned = "NULL",
                      int counted = 1)
    {
        const QString plannedColumn =
            table == QStringLiteral("sesje_pracy") ? QStringLiteral(", planowany_czas_minuty") : QString();
        const QString plannedValue = plannedColumn.isEmpty() ? QString() : QStringLiteral(", ") + planned;
        file().exec(QStringLiteral("INSERT INTO %1 (zlecenie_id, czas_trwania, czas_trwania_sekundy, stawka, "
                                   "cena_sesji, typ_wyceny, counted%2) VALUES (1, %3, %4, %5, %6, '%7', %8%9)")
                        .arg(table, plannedColumn)
                        .arg(minutes)
                        .arg(seconds)
                        .arg(rate)
                        .arg(price)
                        .arg(pricing)
                        .arg(counted)
                        .arg(plannedValue));
        return file().scalar(QStringLiteral("SELECT max(id) FROM %1").arg(table)).toLongLong();
    }
    void bind(qint64 sessionId, int minutes = 0, int seconds = 0, const QString &type = QStringLiteral("work"))
    {
        timer().startChipSession(minutes, seconds, 1, std::nullopt, sessionId, QStringLiteral("Logo"), type, kStart);
    }
    void refuseWrites(bool refuse)
    {
        file().exec(refuse ? QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON sesje_pracy "
                                            "BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                           : QStringLiteral("DROP TRIGGER refuse"));
    }

private slots:
    void init()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/chips%1").arg(++m_counter);
        helper().resetForTests();
        helper().setDatabasePath(m_folder);
        await(helper().database());
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, total_cost) VALUES (1, 4, 12, 1000);"
            "CREATE TABLE writes (n INTEGER); INSERT INTO writes VALUES (0);"
            "CREATE TRIGGER count_work AFTER UPDATE ON sesje_pracy BEGIN UPDATE writes SET n = n + 1; END;"
            "CREATE TRIGGER count_revisions AFTER UPDATE ON sesje_poprawkowe BEGIN UPDATE writes SET n = n + 1; END;"));
        setHalfHour(true);
        m_source = std::make_unique<tests::ManualTimerSource>();
        engine::TimerSource::setInstance(m_source.get());
        m_context = std::make_unique<AppContext>(app::DatabaseHelper::instance());
    }
    void cleanup()
    {
        m_context.reset();
        engine::TimerSource::setInstance(nullptr);
        m_source.reset();
    }

    void hourlyPrice_data()
    {
        QTest::addColumn<bool>("halfHour");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("expected");
        QTest::newRow("0 min, half hours") << true << 0 << 80.0 << 40.0;
        QTest::newRow("0 min, whole hours") << false << 0 << 80.0 << 80.0;
        QTest::newRow("30 min") << true << 30 << 100.0 << 50.0;
        QTest::newRow("31 min") << true << 31 << 100.0 << 100.0;
        QTest::newRow("61 min, half hours") << true << 61 << 100.0 << 150.0;
        QTest::newRow("61 min, whole hours") << false << 61 << 100.0 << 200.0;
        QTest::newRow("no rate") << true << 61 << 0.0 << 0.0;
    }
    void hourlyPrice()
    {
        QFETCH(bool, halfHour);
        QFETCH(int, minutes);
        QFETCH(double, rate);
        QFETCH(double, expected);
        setHalfHour(halfHour);
        QCOMPARE(chips().calculateHourlyPrice(minutes, rate), expected);
    }

    void dynamicPrice_data()
    {
        QTest::addColumn<QVariantMap>("row");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("expected");
        const auto row = [](QVariant rate, double price, QString type, QVariant planned) {
            return QVariantMap{{QStringLiteral("stawka"), rate},
                               {QStringLiteral("cena_sesji"), price},
                               {QStringLiteral("typ_wyceny"), type},
                               {QStringLiteral("planowany_czas_minuty"), planned}};
        };
        QTest::newRow("running hourly") << row(100.0, 50.0, "special_hourly", QVariant()) << 45 << 100.0;
        QTest::newRow("fixed keeps its price") << row(100.0, 300.0, "fixed_price", QVariant()) << 500 << 300.0;
        QTest::newRow("no rate keeps the stored price")
            << row(QVariant(), 70.0, "special_hourly", QVariant()) << 90 << 70.0;
        QTest::newRow("budget is the minimum") << row(100.0, 200.0, "special_hourly", 120) << 10 << 200.0;
        QTest::newRow("time worth more than the budget") << row(100.0, 200.0, "special_hourly", 120) << 121 << 250.0;
    }
    void dynamicPrice()
    {
        QFETCH(QVariantMap, row);
        QFETCH(int, minutes);
        QFETCH(double, expected);
        QCOMPARE(chips().calculateDynamicPrice(row, minutes), expected);
    }

    void updateSessionDuration_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("seconds");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("pricing");
        QTest::addColumn<QString>("planned");
        QTest::addColumn<int>("counted");
        QTest::addColumn<bool>("halfHour");
        QTest::addColumn<int>("delta");
        QTest::addColumn<QString>("expected"); // czas_trwania|czas_trwania_sekundy|cena_sesji
        QTest::addColumn<QString>("expectedTotal");
        const QString work = QStringLiteral("sesje_pracy");
        const QString revision = QStringLiteral("sesje_poprawkowe");
        const QString hourly = QStringLiteral("special_hourly");
        QTest::newRow("59:50 plus 15 s") << work << 59 << 50 << "100" << 100.0 << hourly << "NULL" << 1 << true << 15
                                         << "60|5|100.0"
                                         << "1000.0";
        QTest::newRow("into the next half hour")
            << work << 60 << 50 << "100" << 100.0 << hourly << "NULL" << 1 << true << 15 << "61|5|150.0"
            << "1050.0";
        QTest::newRow("into the next whole hour")
            << work << 60 << 50 << "100" << 100.0 << hourly << "NULL" << 1 << false << 15 << "61|5|200.0"
            << "1100.0";
        QTest::newRow("budget is a minimum price")
            << work << 10 << 0 << "100" << 200.0 << hourly << "120" << 1 << true << 60 << "11|0|200.0"
            << "1000.0";
        QTest::newRow("fixed-price revision") << revision << 5 << 0 << "100" << 300.0 << "fixed_price"
                                              << "NULL" << 1 << true << 125 << "7|5|300.0"
                                              << "1000.0";
        QTest::newRow("hourly revision") << revision << 30 << 0 << "80" << 40.0 << hourly << "NULL" << 1 << true << 60
                                         << "31|0|80.0"
                                         << "1040.0";
        QTest::newRow("no rate costs nothing")
            << work << 0 << 0 << "NULL" << 50.0 << hourly << "NULL" << 1 << true << 30 << "0|30|0.0"
            << "950.0";
        QTest::newRow("uncounted price is not in the total")
            << work << 60 << 50 << "100" << 100.0 << hourly << "NULL" << 0 << true << 15 << "61|5|150.0"
            << "1000.0";
        QTest::newRow("below zero counts as zero")
            << work << 0 << 10 << "100" << 50.0 << hourly << "NULL" << 1 << true << -100 << "0|0|50.0"
            << "1000.0";
    }
    void updateSessionDuration()
    {
        QFETCH(QString, table);
        QFETCH(int, minutes);
        QFETCH(int, seconds);
        QFETCH(QString, rate);
        QFETCH(double, price);
        QFETCH(QString, pricing);
        QFETCH(QString, planned);
        QFETCH(int, counted);
        QFETCH(bool, halfHour);
        QFETCH(int, delta);
        QFETCH(QString, expected);
        QFETCH(QString, expectedTotal);
        setHalfHour(halfHour);
        const qint64 id = addSession(table, minutes, seconds, rate, price, pricing, planned, counted);
        const QString type = table == QStringLiteral("sesje_pracy") ? ChipList::kWorkType : ChipList::kCorrectionType;
        await(chips().updateSessionDuration(id, delta, type, 1, {}, {}, false));
        QCOMPARE(session(id, table), expected);
        QCOMPARE(total(), expectedTotal);
        QCOMPARE(writes(), 1);
    }

    void updateSessionDuration_zeroDeltaOrMissingRowWritesNothing()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 59, 50, QStringLiteral("100"), 100.0);
        Callbacks callbacks;
        await(chips().updateSessionDuration(id, 0, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed(),
                                            true));
        await(chips().updateSessionDuration(id + 1, 15, ChipList::kWorkType, 1, callbacks.updated(),
                                            callbacks.changed(), true));
        QCOMPARE(writes(), 0);
        QCOMPARE(session(id), QStringLiteral("59|50|100.0"));
        QCOMPARE(callbacks.calls, QStringList());
    }

    void updateSessionDuration_callsChangedOnlyWhenAsked()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        Callbacks callbacks;
        await(chips().updateSessionDuration(id, 5, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed(),
                                            false));
        QCOMPARE(callbacks.calls, QStringList{QStringLiteral("updated 1")});
        await(chips().updateSessionDuration(id, 5, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed(),
                                            true));
        // onChanged was awaited: its record is there when the update completes.
        QCOMPARE(callbacks.calls, QStringList() << "updated 1"
                                                << "updated 1"
                                                << "changed 1");
    }

    void persist_writesWholeSecondsAndKeepsTheSessionBound()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 60, 50, QStringLiteral("100"), 100.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id, 60, 50);
        m_source->advance(15700ms);
        await(chips().persistActiveSession());
        QCOMPARE(session(id), QStringLiteral("61|5|150.0"));
        QCOMPARE(total(), QStringLiteral("1050.0"));
        await(chips().persistActiveSession()); // the same second: nothing to write
        QCOMPARE(writes(), 1);
        QCOMPARE(callbacks.calls, QStringList()); // the persist tick tells no one
        QVERIFY(timer().isRunning());
        QCOMPARE(timer().activeSessionId(), id);
        QVERIFY(chips().activeSessionBinding());
    }

    void persist_unboundOrPausedWritesNothing()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        QVERIFY(!chips().hasTimeToSave());
        timer().start(); // the plain timer has no session
        QVERIFY(!chips().hasTimeToSave());
        m_source->advance(20s);
        await(chips().persistActiveSession());
        bind(id);
        QVERIFY(chips().hasTimeToSave());
        m_source->advance(3s);
        timer().pauseChipSession();
        QVERIFY(!chips().hasTimeToSave()); // the seconds before the pause wait for the tick that follows it
        await(chips().persistActiveSession());
        m_source->advance(60s);
        await(chips().persistActiveSession());
        QCOMPARE(session(id), QStringLiteral("0|3|50.0"));
        QCOMPARE(writes(), 1);
    }

    void complete_writesWithTheBoundChipsCallbacks()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id);
        m_source->advance(1'800'900ms); // 30 min 0.9 s: the fraction is dropped
        await(chips().completeActiveSession());
        QCOMPARE(session(id), QStringLiteral("30|0|50.0"));
        QCOMPARE(callbacks.calls, QStringList() << "updated 1"
                                                << "changed 1");
        QVERIFY(!timer().activeSessionId());
        QVERIFY(!timer().isRunning());
        QVERIFY(!chips().activeSessionBinding());
    }

    void complete_ofAnotherChipsBindingCallsNoOne()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id + 5, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id);
        m_source->advance(40s);
        await(chips().stopActiveSession());
        QCOMPARE(session(id), QStringLiteral("0|40|50.0"));
        QCOMPARE(callbacks.calls, QStringList());
        QVERIFY(!chips().activeSessionBinding());
    }

    void complete_inTheSecondOfTheLastPersistOnlyUnbinds()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id);
        m_source->advance(15200ms);
        await(chips().persistActiveSession());
        m_source->advance(700ms);
        await(chips().stopActiveSession());
        QCOMPARE(writes(), 1);
        QCOMPARE(callbacks.calls, QStringList());
        QVERIFY(!timer().activeSessionId());
        await(chips().stopActiveSession()); // nothing bound: nothing happens
        QCOMPARE(writes(), 1);
    }

    // Ticks that are not awaited before the next one, and a completion among them: every whole second of the
    // stopwatch reaches the row exactly once, and the price and total follow the sum.
    void everySecondIsWrittenOnce()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 29, 0, QStringLiteral("100"), 50.0);
        bind(id, 29, 0);
        std::vector<QCoro::Task<>> running;
        for (int tick = 0; tick < 12; ++tick) {
            m_source->advance(15250ms);
            running.push_back(chips().persistActiveSession());
        }
        m_source->advance(3900ms);
        running.push_back(chips().stopActiveSession());
        m_source->advance(30s);
        running.push_back(chips().persistActiveSession()); // unbound by now
        for (QCoro::Task<> &task : running)
            await(std::move(task));
        QCOMPARE(session(id), QStringLiteral("32|6|100.0")); // 29 min and floor(12 x 15.25 + 3.9) = 186 s
        QCOMPARE(total(), QStringLiteral("1050.0"));
    }

    // A persist and a completion of one session started in the same moment: both reach the row, in turn.
    void persistAndCompletionInterleaved_loseNoSeconds()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 59, 50, QStringLiteral("100"), 100.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id, 59, 50);
        m_source->advance(7s);
        QCoro::Task<> persist = chips().persistActiveSession();
        m_source->advance(75s);
        QCoro::Task<> completion = chips().stopActiveSession();
        await(std::move(completion));
        await(std::move(persist));
        QCOMPARE(session(id), QStringLiteral("61|12|150.0"));
        QCOMPARE(total(), QStringLiteral("1050.0"));
        QCOMPARE(writes(), 2);
    }

    void failedPersist_keepsItsSecondsForTheNextTick()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 0, 0, QStringLiteral("100"), 50.0);
        bind(id);
        refuseWrites(true);
        m_source->advance(15s);
        QVERIFY(throws(chips().persistActiveSession())); // still reaches the error handler
        QCOMPARE(session(id), QStringLiteral("0|0|50.0"));
        QCOMPARE(chips().unsavedTime().size(), 1);
        QCOMPARE(chips().unsavedTime().first().seconds, 15);
        m_source->advance(15s);
        QVERIFY(throws(chips().persistActiveSession()));
        QCOMPARE(chips().unsavedTime().first().seconds, 30);
        refuseWrites(false);
        m_source->advance(15s);
        await(chips().persistActiveSession());
        QCOMPARE(session(id), QStringLiteral("0|45|50.0"));
        QVERIFY(chips().unsavedTime().isEmpty());
    }

    void failedCompletion_keepsItsSecondsForTheNextTick()
    {
        const qint64 id = addSession(QStringLiteral("sesje_pracy"), 30, 0, QStringLiteral("100"), 50.0);
        Callbacks callbacks;
        chips().setActiveSessionBinding({id, ChipList::kWorkType, 1, callbacks.updated(), callbacks.changed()});
        bind(id, 30, 0);
        refuseWrites(true);
        m_source->advance(95s);
        await(chips().stopActiveSession()); // not reported to the caller
        QVERIFY(!timer().activeSessionId());
        QCOMPARE(callbacks.calls, QStringList());
        QVERIFY(chips().hasTimeToSave()); // nothing runs, but the kept seconds keep the persist awake
        refuseWrites(false);
        await(chips().persistActiveSession()); // nothing bound, yet the kept seconds go in
        QCOMPARE(session(id), QStringLiteral("31|35|100.0"));
        QCOMPARE(total(), QStringLiteral("1050.0"));
        QVERIFY(chips().unsavedTime().isEmpty());
        QVERIFY(!chips().hasTimeToSave());
    }
};

QUORVEL_TEST_MAIN(TestChipList)
#include "tst_chip_list.moc"
