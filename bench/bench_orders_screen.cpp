// Opening the orders screen on a database of 100,000 orders and 300,000 sessions (20 clients, 5,000 orders
// each): the screen's state from its start until its first page is shown (the client's count, the first page and
// its sessions, then the pass that counts and sums every one of the client's orders), against the page's query
// alone through the raw sqlite3 API, and against every read of that opening done through the raw API.
#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "bench/large_register.h"
#include "engine/db/sql_executor.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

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

// Every row of a statement read, as a caller would.
int readAll(sqlite3 *db, const char *sql, const QList<qint64> &values)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    for (int i = 0; i < values.size(); ++i)
        sqlite3_bind_int64(statement, i + 1, values[i]);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        for (int column = 0; column < sqlite3_column_count(statement); ++column)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
        ++rows;
    }
    sqlite3_finalize(statement);
    return rows;
}

void BM_OpenScreenState(benchmark::State &state)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    engine::Preferences::instance().setInt(app::preference_keys::kSelectedClientId, int(kClient));
    for (auto _ : state) {
        auto screen = std::make_unique<app::OrdersCardScreenState>(helper.orderQueries(), helper.clients(),
                                                                   engine::Preferences::instance(), nullptr,
                                                                   engine::TimerSource::instance());
        QCoro::waitFor(screen->initializeApp());
        if (screen->orders().size() != app::OrderQueries::kPageSize ||
            screen->filteredOrders().size() != kOrders / kClients)
            state.SkipWithError("the first page was not shown");
        state.PauseTiming();
        // Loads the start left running end, and the screen is closed, before the next opening: closing is not
        // part of opening.
        while (screen->isLoading())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        screen.reset();
        state.ResumeTiming();
    }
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
    for (auto _ : state) {
        readAll(db, "SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC",
                {kClient});
        readAll(db, "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ?)",
                {kClient});
    }
    sqlite3_close(db);
}

void BM_RawPageQuery(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    const QByteArray sql = app::OrderQueries::pagedOrdersSql(false).toUtf8();
    for (auto _ : state) {
        if (readAll(db, sql.constData(), {kClient, app::OrderQueries::kPageSize, 0}) != app::OrderQueries::kPageSize)
            state.SkipWithError("not a full page");
    }
    sqlite3_close(db);
}

// What the opening reads, through the raw API: the clients, the oldest date, the count, the page, its sessions, then
// all of the client's orders and their sessions.
void BM_RawOpeningReads(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    const QByteArray page = app::OrderQueries::pagedOrdersSql(false).toUtf8();
    for (auto _ : state) {
        readAll(db, "SELECT * FROM klient WHERE is_hidden = 0", {});
        readAll(db, "SELECT MIN(data_zlecenia) FROM zlecenie", {});
        readAll(db, "SELECT COUNT(*) FROM zlecenie WHERE klient_id = ? AND is_deleted = 0", {kClient});
        readAll(db, page.constData(), {kClient, app::OrderQueries::kPageSize, 0});
        readAll(db,
                "SELECT * FROM sesje_poprawkowe WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ? "
                "AND is_deleted = 0 ORDER BY data_zlecenia DESC LIMIT 50)",
                {kClient});
        readAll(db,
                "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ? "
                "AND is_deleted = 0 ORDER BY data_zlecenia DESC LIMIT 50)",
                {kClient});
        readAll(db, "SELECT * FROM zlecenie WHERE klient_id = ? AND is_deleted = 0 ORDER BY data_zlecenia DESC, id",
                {kClient});
        readAll(db,
                "SELECT * FROM sesje_pracy WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ? "
                "AND is_deleted = 0)",
                {kClient});
        readAll(db,
                "SELECT * FROM sesje_poprawkowe WHERE zlecenie_id IN (SELECT id FROM zlecenie WHERE klient_id = ? "
                "AND is_deleted = 0)",
                {kClient});
    }
    sqlite3_close(db);
}

BENCHMARK(BM_OpenScreenState)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerAllOrders)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LayerAllSessions)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExecutorRows)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawExecutorReads)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawPageQuery)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RawOpeningReads)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    // The preferences and the fixture live in a folder of their own, never in the user's.
    QTemporaryDir home;
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        setenv(name, home.path().toUtf8().constData(), 1);
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
