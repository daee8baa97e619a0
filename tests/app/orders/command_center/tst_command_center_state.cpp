#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_mode_controller.h"
#include "app/orders/command_center/command_center_state.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/platform/reminder_channel.h"
#include "app/ui/state/flag_notifier.h"
#include "engine/channels/binary_messenger.h"
#include "engine/platform/long_work.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QRegularExpression>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>

#include <memory>
#include <optional>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {
const QDateTime kNow(QDate(2026, 3, 10), QTime(14, 5));
const QColor kPrimary = QColor::fromRgba(0xFF60827D);

engine::Row orderRow(int id, const QVariant &deadline, int toAccept, const QString &date)
{
    engine::Row row;
    row.insert(QStringLiteral("id"), id);
    row.insert(QStringLiteral("deadline"), deadline);
    row.insert(QStringLiteral("to_accept"), toAccept);
    row.insert(QStringLiteral("data_zlecenia"), date);
    return row;
}

// Holds every thread of the long-work pool while it lives, so that work handed to the pool meanwhile waits its turn.
class HeldPool {
public:
    HeldPool()
    {
        for (int i = 0; i < m_threads; ++i)
            engine::longWorkPool()->start([release = m_release] { release->acquire(); });
    }
    ~HeldPool() { m_release->release(m_threads); }
    bool holdsAll() const { return engine::longWorkPool()->activeThreadCount() == m_threads; }

private:
    const int m_threads = engine::longWorkPool()->maxThreadCount();
    std::shared_ptr<QSemaphore> m_release = std::make_shared<QSemaphore>();
};

QList<int> idsOf(const engine::Rows &rows)
{
    QList<int> ids;
    for (const engine::Row &row : rows)
        ids << row.value(QStringLiteral("id")).toInt();
    return ids;
}
} // namespace

class TestCommandCenterState : public QObject {
    Q_OBJECT
    quorvel::tests::FreshDatabase m_database;
    quorvel::tests::ManualClock m_clock{kNow};
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<DateFormatPreferences> m_formats;
    std::unique_ptr<ReminderChannel> m_reminders;
    std::unique_ptr<OrderLifecycle> m_lifecycle;
    OrderNavigationNotifier m_navigation;

    tests::SqliteFile file() const { return m_database.file(); }
    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    std::unique_ptr<CommandCenterState> makeState()
    {
        return std::make_unique<CommandCenterState>(
            CommandCenterState::Stores{db().deadlineQueries(), db().orderQueries(), db().orders(), *m_lifecycle,
                                       *m_formats, engine::Preferences::instance(), m_navigation});
    }

private slots:
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("command"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        AnonymousModeController::notifier().setValue(false);
        m_formats = std::make_unique<DateFormatPreferences>(&engine::Preferences::instance());
        m_reminders = std::make_unique<ReminderChannel>(m_messenger);
        m_lifecycle = std::make_unique<OrderLifecycle>(db().orders(), db().files(), *m_reminders);
        m_navigation.clearRequest();
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier', 0), "
                                   "(2, 'Hidden', 1)"));
    }
    void cleanup()
    {
        m_lifecycle.reset();
        engine::Clock::setInstance(nullptr);
    }

    // A deadline (any text, even an empty one) first, then sent for approval, then the newest.
    void sort()
    {
        engine::Rows rows{orderRow(1, QVariant(), 0, "2026-03-09T10:00:00.000"),
                          orderRow(2, QVariant(), 1, "2026-03-01T10:00:00.000"),
                          orderRow(3, QString(""), 0, "2026-01-01T10:00:00.000"),
                          orderRow(4, "2026-04-01T10:00:00.000", 1, "2025-12-01T10:00:00.000"),
                          orderRow(5, "2026-02-01T10:00:00.000", 0, "2026-03-05T10:00:00.000"),
                          orderRow(6, QVariant(), 0, "2026-03-10T10:00:00.000")};
        CommandCenterState::sortOpenOrders(rows);
        QCOMPARE(idsOf(rows), (QList<int>{4, 5, 3, 2, 6, 1}));
        engine::Rows bad{orderRow(1, QVariant(), 0, "soon")};
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument, CommandCenterState::sortOpenOrders(bad));
    }

    // Closed and deleted orders and orders of hidden clients never come; an order whose date is no date is left out
    // (and logged), the others still show.
    void load()
    {
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_closed, is_deleted) VALUES "
            "(1, 1, 1, '2026-03-01T10:00:00.000', 0, 0), (2, 1, 2, '2026-03-02T10:00:00.000', 1, 0), "
            "(3, 1, 3, '2026-03-03T10:00:00.000', 0, 1), (4, 2, 1, '2026-03-04T10:00:00.000', 0, 0), "
            "(5, 1, 5, '2026-03-05T10:00:00.000', 0, 0)"));
        auto state = makeState();
        await(state->loadOpenOrders());
        QCOMPARE(idsOf(state->openOrders()), (QList<int>{5, 1}));
        QCOMPARE(state->openOrders().first().value(QStringLiteral("klient_nazwa")).toString(), "Atelier");
        state->dropHoverFlag(5);
        state->dropHoverFlag(99);
        file().exec(QStringLiteral("UPDATE zlecenie SET data_zlecenia = 'broken' WHERE id = 1"));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "^\\[CommandCenter\\] order 1 left out: .* date-time: broken$")));
        await(state->loadOpenOrders());
        QCOMPARE(idsOf(state->openOrders()), (QList<int>{5}));
        file().exec(QStringLiteral("UPDATE zlecenie SET data_zlecenia = '2026-03-01T10:00:00.000' WHERE id = 1"));
        file().exec(QStringLiteral("UPDATE zlecenie SET is_closed = 1 WHERE id = 5"));
        await(state->loadOpenOrders());
        QCOMPARE(idsOf(state->openOrders()), (QList<int>{1}));
        QVERIFY(!state->hasDropHoverFlag(5));
        QVERIFY(!state->hasDropHoverFlag(99));
    }

    // A reading lands only while it is the last one asked for: one overtaken while its dates were being sorted lands
    // nothing, though it ends after the newer one began, and the list holds what the newer one read.
    void reading_overtakenLandsNothing()
    {
        file().exec(QStringLiteral(
            "INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_closed, is_deleted) VALUES "
            "(1, 1, 1, '2026-03-01T10:00:00.000', 0, 0), (5, 1, 5, '2026-03-05T10:00:00.000', 0, 0)"));
        auto state = makeState();
        QSignalSpy landed(state.get(), &CommandCenterState::openOrdersChanged);
        std::optional<HeldPool> held(std::in_place);
        QTRY_VERIFY(held->holdsAll());
        QCoro::Task<> older = state->loadOpenOrders();
        // The database answers in the order it was asked: once this is answered, the older reading's dates wait on
        // the pool.
        await(db().orderQueries().getOrderById(1));
        await(db().orders().updateOrderStatus(5, true));
        QCoro::Task<> newer = state->loadOpenOrders();
        held.reset();
        await(std::move(newer));
        await(std::move(older));
        QCOMPARE(landed.count(), 1);
        QCOMPARE(idsOf(state->openOrders()), (QList<int>{1}));
    }

    // The state (and its screen) gone while the dates of its reading are being sorted: what was read lands nowhere.
    void reading_afterTheStateWentLandsNowhere()
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_closed, "
                                   "is_deleted) VALUES (1, 1, 1, '2026-03-01T10:00:00.000', 0, 0)"));
        auto state = makeState();
        std::optional<HeldPool> held(std::in_place);
        QTRY_VERIFY(held->holdsAll());
        QCoro::Task<> reading = state->loadOpenOrders();
        await(db().orderQueries().getOrderById(1));
        state.reset();
        QTest::ignoreMessage(QtInfoMsg, "[CommandCenter] the open orders arrived after the view closed");
        held.reset();
        await(std::move(reading));
        // A new state reads as before.
        state = makeState();
        await(state->loadOpenOrders());
        QCOMPARE(idsOf(state->openOrders()), (QList<int>{1}));
    }

    void barColor_data()
    {
        QTest::addColumn<QString>("flags"); // is_closed, to_accept, is_finish, deadline
        QTest::addColumn<QColor>("color");
        QTest::newRow("closed") << "1,1,0,d" << QColor::fromRgba(0xFF5C6158);
        QTest::newRow("sent") << "0,1,0,d" << QColor::fromRgba(0xFF1E598A);
        QTest::newRow("no deadline") << "0,0,0," << kPrimary;
        QTest::newRow("archived with a deadline") << "0,0,1,d" << kPrimary;
        QTest::newRow("a deadline") << "0,0,0,d" << QColor::fromRgba(0xFFAE180D);
    }
    void barColor()
    {
        QFETCH(QString, flags);
        QFETCH(QColor, color);
        const QStringList f = flags.split(u',');
        engine::Row row;
        row.insert(QStringLiteral("is_closed"), f.at(0).toInt());
        row.insert(QStringLiteral("to_accept"), f.at(1).toInt());
        row.insert(QStringLiteral("is_finish"), f.at(2).toInt());
        row.insert(QStringLiteral("deadline"), f.at(3).isEmpty() ? QVariant() : QVariant("2026-03-01T10:00:00.000"));
        QCOMPARE(CommandCenterState::determineBarColor(row, kPrimary), color);
    }

    void openOrder_data()
    {
        QTest::addColumn<QVariant>("client");
        QTest::addColumn<QVariant>("number");
        QTest::addColumn<int>("result");
        using R = CommandCenterState::OpenResult;
        QTest::newRow("integers") << QVariant(3) << QVariant(12) << int(R::opened);
        QTest::newRow("texts of integers") << QVariant("3") << QVariant(" 12") << int(R::opened);
        QTest::newRow("no client") << QVariant() << QVariant(12) << int(R::missingData);
        QTest::newRow("no number") << QVariant(3) << QVariant() << int(R::missingData);
        QTest::newRow("not a number") << QVariant("three") << QVariant(12) << int(R::invalidData);
    }
    void openOrder()
    {
        QFETCH(QVariant, client);
        QFETCH(QVariant, number);
        QFETCH(int, result);
        auto state = makeState();
        engine::Row row;
        row.insert(QStringLiteral("klient_id"), client);
        row.insert(QStringLiteral("numer_zlecenia"), number);
        QCOMPARE(int(state->openOrder(row)), result);
        if (result == int(CommandCenterState::OpenResult::opened))
            QCOMPARE(m_navigation.pendingRequest(), std::optional(OrderNavigationRequest{3, 12, false, false}));
        else
            QVERIFY(!m_navigation.pendingRequest());
    }

    // An order due yesterday sent for approval, then accepted: what is stored and the lines its note gets.
    void acceptanceToggle()
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, is_closed, "
                                   "deadline, notatka) VALUES (7, 1, 1, '2026-03-01T10:00:00.000', 0, "
                                   "'2026-03-09T14:05:00.000', 'Druk')"));
        auto state = makeState();
        await(state->loadOpenOrders());
        QVERIFY(await(state->handleAcceptanceToggle(state->openOrders().first())));
        QCOMPARE(file().rows(QStringLiteral("SELECT to_accept, to_accept_date, is_closed, deadline, last_deadline, "
                                            "notatka FROM zlecenie")),
                 QStringList{"1|2026-03-10T14:05:00.000|0|NULL|2026-03-09T14:05:00.000|Druk\n[10.03.2026 14:05] Sent "
                             "for approval (deadline 09.03.2026 14:05) (overdue)"});
        QCOMPARE(state->openOrders().first().value(QStringLiteral("to_accept")).toInt(), 1);
        QCOMPARE(CommandCenterState::determineBarColor(state->openOrders().first(), kPrimary),
                 QColor::fromRgba(0xFF1E598A));

        QVERIFY(await(state->handleAcceptanceToggle(state->openOrders().first())));
        QCOMPARE(file().scalar(QStringLiteral("SELECT notatka FROM zlecenie")).section(u'\n', 2),
                 QStringLiteral("[10.03.2026 14:05] Accepted (deadline 09.03.2026 14:05) (overdue)"));
        QCOMPARE(file().scalar(QStringLiteral("SELECT to_accept FROM zlecenie")), QStringLiteral("0"));
        QCOMPARE(CommandCenterState::determineBarColor(state->openOrders().first(), kPrimary), kPrimary);

        // A failing write is reported and changes nothing more.
        file().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF to_accept ON zlecenie "
                                   "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QVERIFY(!await(state->handleAcceptanceToggle(state->openOrders().first())));
    }

    // Anonymous mode comes from its preference, is shared with the other dashboard and stored when toggled.
    void anonymousMode()
    {
        engine::Preferences::instance().setBool(QStringLiteral("anonymous_mode"), true);
        auto state = makeState();
        await(state->loadAnonymousMode());
        QVERIFY(state->isAnonymous());
        QVERIFY(AnonymousModeController::notifier().value());
        state->toggleAnonymousMode();
        QVERIFY(!state->isAnonymous());
        QVERIFY(!AnonymousModeController::notifier().value());
        QCOMPARE(engine::Preferences::instance().getBool(QStringLiteral("anonymous_mode")), std::optional(false));
        AnonymousModeController::notifier().setValue(true); // switched on in the statistics panel
        QVERIFY(state->isAnonymous());
    }
};

QUORVEL_TEST_MAIN(TestCommandCenterState)
#include "tst_command_center_state.moc"
