#include "app/data/db/database_helper.h"
#include "app/orders/deadline_alert_service.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTimer>

#include <ctime>

using namespace quorvel;
using app::DatabaseHelper;
using app::DeadlineAlertService;
using quorvel::tests::await;

namespace {

// The tray's side of the menubar channel: remembers every alert dot it was asked to show.
struct Tray {
    QString mode; // "answer" or "error"
    QVariantList dots;
};

QCoro::Task<QVariant> showDot(std::shared_ptr<Tray> tray, engine::MethodCall call)
{
    tray->dots.append(call.method == QLatin1String("setAlertDot") ? call.arguments.toMap().value("active")
                                                                  : QVariant(call.method));
    if (tray->mode == QLatin1String("error"))
        throw engine::PlatformException(QStringLiteral("TRAY"), QStringLiteral("no tray"));
    co_return QVariant();
}

QDateTime local(int day, int hour, int minute, int second = 0, int ms = 0)
{
    return QDateTime(QDate(2026, 12, day), QTime(hour, minute, second, ms), Qt::LocalTime);
}

} // namespace

class TestDeadlineAlertService : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    quorvel::tests::ManualClock m_clock;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::shared_ptr<Tray> m_tray;

    std::shared_ptr<engine::Database> database() { return await(DatabaseHelper::instance().database()); }

    qint64 addClient(bool hidden)
    {
        return await(database()->rawInsert(QStringLiteral("INSERT INTO klient (nazwa, is_hidden) VALUES (?, ?)"),
                                           QVariantList() << QStringLiteral("Client") << int(hidden)));
    }

    void addOrder(qint64 client, const QVariant &deadline, bool finished = false, bool deleted = false)
    {
        await(database()->rawInsert(
            QStringLiteral("INSERT INTO zlecenie (klient_id, deadline, is_finish, is_deleted) VALUES (?, ?, ?, ?)"),
            QVariantList() << client << deadline << int(finished) << int(deleted)));
    }

    void serveTray(engine::BinaryMessenger &messenger, const QString &mode = QStringLiteral("answer"))
    {
        m_tray = std::make_shared<Tray>(Tray{mode, {}});
        engine::MethodChannel(QStringLiteral("com.quorvel/menubar"), messenger)
            .setMethodCallHandler([tray = m_tray](engine::MethodCall call) { return showDot(tray, std::move(call)); });
    }

private slots:
    void initTestCase()
    {
        // Local midnight must differ from UTC midnight for the date-only rows to mean anything.
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QCOMPARE(local(13, 0, 0).offsetFromUtc(), 3600);
        engine::Clock::setInstance(&m_clock);
    }

    void cleanupTestCase() { engine::Clock::setInstance(nullptr); }

    void init()
    {
        m_folder = std::make_unique<QTemporaryDir>();
        DatabaseHelper::instance().resetForTests();
        DatabaseHelper::instance().setDatabasePath(m_folder->path());
        serveTray(m_messenger);
        m_clock.m_now = local(13, 12, 0);
    }

    void cleanup()
    {
        m_messenger.setMessageHandler(QStringLiteral("com.quorvel/menubar"), nullptr);
        DatabaseHelper::instance().resetForTests();
    }

    void overdue_data()
    {
        QTest::addColumn<QVariantList>("deadlines");
        QTest::addColumn<QString>("state"); // "open", "hidden client", "finished", "deleted"
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("expected");

        const QVariantList date{QStringLiteral("2026-12-13")};
        const QVariantList evening{QStringLiteral("2026-12-13T18:00:00")};
        const QVariantList eveningUtc{QStringLiteral("2026-12-13T18:00:00Z")};

        QTest::newRow("date: just before local midnight") << date << "open" << local(12, 23, 59, 59, 999) << false;
        QTest::newRow("date: at local midnight") << date << "open" << local(13, 0, 0) << false;
        QTest::newRow("date: just after local midnight") << date << "open" << local(13, 0, 0, 0, 1) << true;
        QTest::newRow("date: past local, not UTC midnight") << date << "open" << local(13, 0, 30) << true;
        QTest::newRow("date-time: before 18:00") << evening << "open" << local(13, 17, 59, 59) << false;
        QTest::newRow("date-time: after 18:00") << evening << "open" << local(13, 18, 0, 1) << true;
        QTest::newRow("with milliseconds")
            << QVariantList{QStringLiteral("2026-12-13T18:00:00.500")} << "open" << local(13, 18, 0, 0, 600) << true;
        QTest::newRow("UTC date-time: 18:30 local is before it") << eveningUtc << "open" << local(13, 18, 30) << false;
        QTest::newRow("UTC date-time: 19:30 local is after it") << eveningUtc << "open" << local(13, 19, 30) << true;
        QTest::newRow("hidden client") << date << "hidden client" << local(20, 0, 0) << false;
        QTest::newRow("finished") << date << "finished" << local(20, 0, 0) << false;
        QTest::newRow("deleted") << date << "deleted" << local(20, 0, 0) << false;
        QTest::newRow("no deadline") << QVariantList{QVariant()} << "open" << local(20, 0, 0) << false;
        QTest::newRow("no orders") << QVariantList{} << "open" << local(20, 0, 0) << false;
        QTest::newRow("text that is not a date")
            << QVariantList{QStringLiteral("tomorrow")} << "open" << local(20, 0, 0) << false;
        QTest::newRow("impossible date") << QVariantList{QStringLiteral("2026-02-30")} << "open" << local(20, 0, 0)
                                         << false;
        QTest::newRow("bytes are not text")
            << QVariantList{QByteArray("2026-12-01")} << "open" << local(20, 0, 0) << false;
        QTest::newRow("a bad deadline does not stop the walk")
            << QVariantList{QStringLiteral("tomorrow"), QByteArray("x"), QStringLiteral("2026-12-01")} << "open"
            << local(13, 12, 0) << true;
        QTest::newRow("future deadlines only")
            << QVariantList{QStringLiteral("2026-12-14"), QStringLiteral("2026-12-13T12:00:01")} << "open"
            << local(13, 12, 0) << false;
    }

    void overdue()
    {
        QFETCH(QVariantList, deadlines);
        QFETCH(QString, state);
        QFETCH(QDateTime, now);
        QFETCH(bool, expected);

        const qint64 client = addClient(state == QLatin1String("hidden client"));
        for (const QVariant &deadline : deadlines)
            addOrder(client, deadline, state == QLatin1String("finished"), state == QLatin1String("deleted"));
        m_clock.m_now = now;

        DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
        await(service.check());
        QCOMPARE(m_tray->dots, QVariantList{expected});
    }

    void overdueOrderOfAnotherClientStillLights()
    {
        addOrder(addClient(true), QStringLiteral("2026-12-01"));
        addOrder(addClient(false), QStringLiteral("2026-12-02"), true);
        addOrder(addClient(false), QStringLiteral("2026-12-03"));

        DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
        await(service.check());
        QCOMPARE(m_tray->dots, QVariantList{true});
    }

    void hostFailures_areIgnored_data()
    {
        QTest::addColumn<bool>("served");
        QTest::newRow("no tray on the host") << false;
        QTest::newRow("tray reports an error") << true;
    }

    void hostFailures_areIgnored()
    {
        QFETCH(bool, served);
        m_messenger.setMessageHandler(QStringLiteral("com.quorvel/menubar"), nullptr);
        if (served)
            serveTray(m_messenger, QStringLiteral("error"));
        addOrder(addClient(false), QStringLiteral("2026-12-01"));

        DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
        await(service.check()); // does not raise
        if (served)
            QCOMPARE(m_tray->dots, QVariantList{true});
    }

    void failingQuery_reachesTheCaller()
    {
        QVERIFY(QDir(m_folder->path()).mkdir(QStringLiteral("Quorvel_DB.db"))); // a folder where the file goes
        DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
        QVERIFY_THROWS_EXCEPTION(std::exception, await(service.check()));
        QVERIFY(m_tray->dots.isEmpty());
    }

    void startTwice_keepsOneTimerAndChecksOnce()
    {
        addOrder(addClient(false), QStringLiteral("2026-12-01"));
        DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
        service.startChecks();
        service.startChecks(std::chrono::milliseconds(1));

        const QList<QTimer *> timers = service.findChildren<QTimer *>();
        QCOMPARE(timers.size(), 1);
        QCOMPARE(timers.first()->intervalAsDuration(), std::chrono::milliseconds(60000));
        QVERIFY(timers.first()->isActive());
        // Checks answer in order, so once this one is told, the start's single check has been too.
        await(service.check());
        QCOMPARE(m_tray->dots, (QVariantList{true, true}));
    }

    void timerTicks_checkAtTheClocksTime()
    {
        addOrder(addClient(false), QStringLiteral("2026-12-13T18:00:00"));
        m_clock.m_now = local(13, 17, 0);
        {
            DeadlineAlertService service(DatabaseHelper::instance().orderQueries(), m_messenger);
            service.startChecks(std::chrono::milliseconds(1));
            QTRY_VERIFY(!m_tray->dots.isEmpty());
            QCOMPARE(m_tray->dots.first(), QVariant(false));
            m_clock.m_now = local(13, 18, 30);
            QTRY_COMPARE(m_tray->dots.last(), QVariant(true));
        }
        // Let the checks still in flight reach the tray before the next test.
        await(DeadlineAlertService(DatabaseHelper::instance().orderQueries(), m_messenger).check());
    }

    void refresh_tellsTheHostOnTheSharedMessenger()
    {
        addOrder(addClient(false), QStringLiteral("2026-12-01"));
        serveTray(engine::BinaryMessenger::instance());
        await(DeadlineAlertService(DatabaseHelper::instance().orderQueries()).refresh());
        engine::BinaryMessenger::instance().setMessageHandler(QStringLiteral("com.quorvel/menubar"), nullptr);
        QCOMPARE(m_tray->dots, QVariantList{true});
    }
};

QUORVEL_TEST_MAIN(TestDeadlineAlertService)
#include "tst_deadline_alert_service.moc"
