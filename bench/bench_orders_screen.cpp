// Opening the orders screen on a database of 100,000 orders and 300,000 sessions (20 clients, 5,000 orders
// each): the screen's state from its start until its first page is shown (the clients, the client's count, the first
// page and its sessions, the page's rows as the list shows them), and until its start has ended with every one of the
// client's orders counted and summed; beside them the page's query alone through the raw sqlite3 API, the reads of
// the first page through the raw API (also as statements shaped like the screen's own, bound as it binds them), and
// every read of the opening done through the raw API. Raw statements are prepared once, as the data layer keeps its
// own. Last, forty pages read one after another after the opening, as scrolling far down the list reads them, and
// single pages read as the list's "load more" reads them (the 1st, 5th, 10th, 20th and 40th after the opening) beside
// the page query alone at the same depth through the raw API; and the marking of every displayed order after a
// statement that marks what it wrote. The machine's load average is printed at the start and at the end: figures
// taken under load compare only with others taken under the same.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "bench/large_register.h"
#include "bench/load_average.h"
#include "engine/db/sql_executor.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace quorvel;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 100000;
constexpr qint64 kClient = 7;

bench::OrderRegister &fixture()
{
    static bench::OrderRegister instance(kClients, kOrders);
    return instance;
}

// A statement prepared once; each read binds, reads every column of every row as a caller would, and resets.
class RawStatement {
public:
    RawStatement(sqlite3 *db, const char *sql) { sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr); }
    ~RawStatement() { sqlite3_finalize(m_statement); }
    RawStatement(const RawStatement &) = delete;
    RawStatement &operator=(const RawStatement &) = delete;

    int readAll(const QList<qint64> &values = {})
    {
        for (int i = 0; i < values.size(); ++i)
            sqlite3_bind_int64(m_statement, i + 1, values[i]);
        return stepAll();
    }

    // Binds numbers and texts as the data layer does; the first column of every row goes to `firstColumn`.
    int readBound(const QVariantList &values, QList<qint64> *firstColumn = nullptr)
    {
        QList<QByteArray> texts;
        for (int i = 0; i < values.size(); ++i) {
            if (values[i].typeId() == QMetaType::QString) {
                texts << values[i].toString().toUtf8();
                sqlite3_bind_text(m_statement, i + 1, texts.last().constData(), int(texts.last().size()),
                                  SQLITE_TRANSIENT);
            } else {
                sqlite3_bind_int64(m_statement, i + 1, values[i].toLongLong());
            }
        }
        return stepAll(firstColumn);
    }

private:
    int stepAll(QList<qint64> *firstColumn = nullptr)
    {
        int rows = 0;
        while (sqlite3_step(m_statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(m_statement); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(m_statement, column));
            if (firstColumn)
                *firstColumn << sqlite3_column_int64(m_statement, 0);
            ++rows;
        }
        sqlite3_reset(m_statement);
        return rows;
    }

    sqlite3_stmt *m_statement = nullptr;
};

// Every one of the client's orders and their sessions, through the raw API.
struct EveryOrderReads {
    explicit EveryOrderReads(sqlite3 *db)
        : orders(db, "SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC, id"),
          work(db, "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ? AND "
                   "is_deleted = 0)"),
          corrections(db, "SELECT * FROM sesje_poprawkowe WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE "
                          "klient_id = ? AND is_deleted = 0)")
    {
    }
    void readAll()
    {
        orders.readAll({kClient});
        work.readAll({kClient});
        corrections.readAll({kClient});
    }

    RawStatement orders;
    RawStatement work;
    RawStatement corrections;
};

// Whether the displayed list holds the first page drawn: kPageSize orders that the screen draws.
bool showsFirstPage(app::OrdersCardScreenState &screen)
{
    int drawn = 0;
    for (const std::shared_ptr<app::OrderEntry> &order : screen.displayedOrders().wholeOrders())
        drawn += screen.viewState().isDrawable(order->id()) ? 1 : 0;
    return drawn == app::OrderQueries::kPageSize;
}

// The screen's state opened as the screen opens it, its start ended (untimed by the callers).
std::unique_ptr<app::OrdersCardScreenState> openedScreen()
{
    auto &helper = app::DatabaseHelper::instance();
    auto screen = std::make_unique<app::OrdersCardScreenState>(helper.orderQueries(), helper.clients(),
                                                               engine::Preferences::instance(), nullptr,
                                                               engine::TimerSource::instance());
    QCoro::waitFor(screen->initializeApp());
    while (screen->isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return screen;
}

// Opens the screen's state as the screen does, timed until its first page is shown (firstPage) or until its start has
// ended with every one of the client's orders counted and summed.
void openScreenState(benchmark::State &state, bool firstPage)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    engine::Preferences::instance().setInt(app::preference_keys::kSelectedClientId, int(kClient));
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        auto screen = std::make_unique<app::OrdersCardScreenState>(helper.orderQueries(), helper.clients(),
                                                                   engine::Preferences::instance(), nullptr,
                                                                   engine::TimerSource::instance());
        qint64 shownAt = -1;
        QObject::connect(screen.get(), &app::OrdersCardScreenState::listChanged, screen.get(), [&] {
            if (shownAt < 0 && showsFirstPage(*screen))
                shownAt = clock.nsecsElapsed();
        });
        QCoro::waitFor(screen->initializeApp());
        const qint64 endedAt = clock.nsecsElapsed();
        if (screen->orders().size() != app::OrderQueries::kPageSize ||
            screen->displayedOrders().size() != kOrders / kClients || shownAt < 0)
            state.SkipWithError("the first page was not shown, or not every order was counted");
        state.SetIterationTime(double(firstPage ? shownAt : endedAt) / 1e9);
        // Loads the start left running end, and the screen is closed, before the next opening: closing is not
        // part of opening. What the closed screen's reads left to be deleted later (their results among it) goes too.
        while (screen->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Scrolling far down the list: the screen opened and its start ended, then pages read one after another until
// `pages` more are shown, timed from the first of them to the last.
void loadMorePages(benchmark::State &state)
{
    const int pages = int(state.range(0));
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    engine::Preferences::instance().setInt(app::preference_keys::kSelectedClientId, int(kClient));
    for (auto _ : state) {
        state.PauseTiming();
        auto screen = openedScreen();
        state.ResumeTiming();
        for (int page = 0; page < pages; ++page)
            QCoro::waitFor(screen->loadOrders(true));
        state.PauseTiming();
        if (screen->orders().size() != (pages + 1) * app::OrderQueries::kPageSize)
            state.SkipWithError("not every page was read");
        while (screen->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

// One page as the list's "load more" reads it, the `page`th after the opening: the screen opened, its start ended and
// the pages before it read, untimed; then that page alone, timed from the call until it is shown and the list counted.
void loadPage(benchmark::State &state)
{
    const int page = int(state.range(0));
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    engine::Preferences::instance().setInt(app::preference_keys::kSelectedClientId, int(kClient));
    for (auto _ : state) {
        auto screen = openedScreen();
        for (int before = 1; before < page; ++before)
            QCoro::waitFor(screen->loadOrders(true));
        QElapsedTimer clock;
        clock.start();
        QCoro::waitFor(screen->loadOrders(true));
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        if (screen->orders().size() != (page + 1) * app::OrderQueries::kPageSize ||
            screen->displayedOrders().size() != kOrders / kClients)
            state.SkipWithError("the page was not read, or the list not counted");
        screen.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A statement of every displayed order written with "mark included": each of the client's 5,000 orders marked in the
// screen's lists, in one pass (`together`) or one order after another (each call a walk over the list).
void markStatementOrders(benchmark::State &state, bool together)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    engine::Preferences::instance().setInt(app::preference_keys::kSelectedClientId, int(kClient));
    auto screen = openedScreen();
    QList<qint64> ids;
    for (const std::shared_ptr<app::OrderEntry> &order : screen->filteredOrders())
        ids << order->id();
    if (ids.size() != kOrders / kClients)
        state.SkipWithError("not every order was counted");
    const QString column = QStringLiteral("included_in_statement");
    for (auto _ : state) {
        if (together) {
            screen->synchronizeOrdersField(ids, column, 1);
        } else {
            for (const qint64 id : std::as_const(ids))
                screen->synchronizeOrderField(id, column, 1);
        }
    }
    screen.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The two reads of the pass over all of the client's orders, through the data layer.
void BM_LayerAllOrders(benchmark::State &state)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    for (auto _ : state) {
        const engine::Rows rows = QCoro::waitFor(helper.orderQueries().searchOrders(kClient, QString()));
        benchmark::DoNotOptimize(rows.size());
    }
}

void BM_LayerAllSessions(benchmark::State &state)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    const engine::Rows rows = QCoro::waitFor(helper.orderQueries().searchOrders(kClient, QString()));
    QList<qint64> ids;
    for (const engine::Row &row : rows)
        ids << row.value(QStringLiteral("id")).toLongLong();
    for (auto _ : state) {
        const auto work = QCoro::waitFor(helper.orderQueries().getWorkSessionsForOrders(ids));
        const auto corrections = QCoro::waitFor(helper.orderQueries().getCorrectionSessionsForOrders(ids));
        benchmark::DoNotOptimize(work.size() + corrections.size());
    }
}

// The executor alone, on the thread that owns its connection: every one of the client's orders, then their work
// sessions, read into rows.
void BM_ExecutorRows(benchmark::State &state)
{
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("executor"));
        connection.setDatabaseName(fixture().path);
        connection.open();
        engine::SqlExecutor executor(connection);
        const QString orders =
            QStringLiteral("SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC");
        const QString sessions = QStringLiteral(
            "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ?)");
        for (auto _ : state) {
            const engine::Rows rows = executor.rawQuery(orders, {kClient});
            const engine::Rows work = executor.rawQuery(sessions, {kClient});
            if (rows.size() != kOrders / kClients || work.isEmpty())
                state.SkipWithError("not every order was read");
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("executor"));
}

void BM_RawExecutorReads(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    {
        RawStatement orders(
            db, "SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC");
        RawStatement work(
            db, "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ?)");
        for (auto _ : state) {
            orders.readAll({kClient});
            work.readAll({kClient});
        }
    }
    sqlite3_close(db);
}

void BM_RawPageQuery(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    {
        RawStatement page(db, app::OrderQueries::pagedOrdersSql(false).toUtf8().constData());
        const qint64 offset = state.range(0) * app::OrderQueries::kPageSize;
        for (auto _ : state) {
            if (page.readAll({kClient, app::OrderQueries::kPageSize, offset}) != app::OrderQueries::kPageSize)
                state.SkipWithError("not a full page");
        }
    }
    sqlite3_close(db);
}

// What the opening reads through the raw API up to its first page: the clients, the oldest date, the count, the page
// and its sessions; with `everyOrder`, then all of the client's orders and their sessions too. With `afterEveryOrder`
// the first page is timed after an untimed read of every order, which leaves the page cache as the screen's own pass
// leaves it before each of its openings.
void rawOpeningReads(benchmark::State &state, bool everyOrder, bool afterEveryOrder)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    {
        RawStatement clients(db, "SELECT * FROM klient WHERE is_hidden = 0");
        RawStatement oldest(db, "SELECT MIN(data_zlecenia) FROM zlecenie");
        RawStatement count(db, "SELECT COUNT(*) FROM zlecenie WHERE klient_id = ? AND is_deleted = 0");
        RawStatement page(db, app::OrderQueries::pagedOrdersSql(false).toUtf8().constData());
        RawStatement pageCorrections(db,
                                     "SELECT * FROM sesje_poprawkowe WHERE zlecenie_id IN (SELECT id FROM zlecenie "
                                     "WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC LIMIT 50)");
        RawStatement pageWork(db, "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE "
                                  "klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC LIMIT 50)");
        EveryOrderReads everyOrderReads(db);
        for (auto _ : state) {
            if (afterEveryOrder) {
                state.PauseTiming();
                everyOrderReads.readAll();
                state.ResumeTiming();
            }
            clients.readAll();
            oldest.readAll();
            count.readAll({kClient});
            page.readAll({kClient, app::OrderQueries::kPageSize, 0});
            pageCorrections.readAll({kClient});
            pageWork.readAll({kClient});
            if (everyOrder)
                everyOrderReads.readAll();
        }
    }
    sqlite3_close(db);
}

// Statements shaped like those the screen's opening runs up to its first page, bound as it binds them, through the
// raw API: the oldest date, the clients, the count and the page over the range from the oldest order's day to today,
// and the page's sessions by their orders' ids. The page lists its columns where the screen reads every column of
// the order, and each statement reads on its own where the screen reads them in one transaction. Timed after an untimed
// read of every order, as the screen's own pass leaves the page cache before each of its openings.
void BM_RawScreenOpeningReads(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    {
        RawStatement oldest(db, "SELECT MIN(data_zlecenia) AS oldest FROM zlecenie");
        RawStatement clients(db, "SELECT * FROM klient WHERE is_hidden = ?");
        RawStatement count(db, "SELECT COUNT(*) AS total FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 AND "
                               "data_zlecenia BETWEEN ? AND ?");
        RawStatement page(db, app::OrderQueries::pagedOrdersSql(true).toUtf8().constData());
        RawStatement corrections(db, "SELECT * FROM sesje_poprawkowe WHERE zlecenie_id IN (SELECT value FROM "
                                     "json_each(?))");
        RawStatement work(db, "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT value FROM json_each(?))");
        EveryOrderReads everyOrderReads(db);
        // The range the screen opens with: from the day of the register's first order to the end of today.
        const QString start = QStringLiteral("2020-01-01T00:00:00.000");
        const QString end = QDate::currentDate().toString(Qt::ISODate) + QStringLiteral("T23:59:59.999");
        for (auto _ : state) {
            state.PauseTiming();
            everyOrderReads.readAll();
            state.ResumeTiming();
            oldest.readAll();
            clients.readBound(QVariantList{0});
            count.readBound(QVariantList{kClient, start, end});
            QList<qint64> ids;
            if (page.readBound(QVariantList{kClient, start, end, app::OrderQueries::kPageSize, 0}, &ids) !=
                app::OrderQueries::kPageSize)
                state.SkipWithError("not a full page");
            QStringList idTexts;
            for (const qint64 id : ids)
                idTexts << QString::number(id);
            const QString json = QLatin1Char('[') + idTexts.join(QLatin1Char(',')) + QLatin1Char(']');
            corrections.readBound(QVariantList{json});
            work.readBound(QVariantList{json});
        }
    }
    sqlite3_close(db);
}

BENCHMARK_CAPTURE(openScreenState, first_page, true)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(openScreenState, every_order_counted, false)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(loadMorePages)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerAllOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerAllSessions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExecutorRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawExecutorReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPageQuery)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
// The pages of "load more", each beside the page query alone at its depth: medians of fifteen openings (one page
// read takes a few milliseconds, and a single wake of the database thread moves it by a millisecond).
BENCHMARK(loadPage)
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(40)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(15)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(markStatementOrders, together, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(markStatementOrders, one_by_one, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPageQuery)->Arg(1)->Arg(5)->Arg(10)->Arg(20)->Arg(40)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawOpeningReads, first_page, false, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawOpeningReads, first_page_after_every_order, false, true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_RawScreenOpeningReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(rawOpeningReads, every_order, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The preferences and the fixture live in a folder of their own, never in the user's.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::AddCustomContext("load_average_at_start", bench::loadAverage());
    benchmark::RunSpecifiedBenchmarks();
    std::printf("load average at the end: %s\n", bench::loadAverage().c_str());
    benchmark::Shutdown();
    return 0;
}
