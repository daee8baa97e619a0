// The app-usage page's readings on a year of usage: 365 days x 30 applications x 200 orders of 20 clients
// (2,190,000 rows of app_usage_daily; bench/large_register.h). What the page reads when it opens and at every filter
// change (the summary and the latest time) for all clients, one client and one of its orders, over each range the page
// offers (today, this week and this month, "today" being the register's last day, and all time); the first and last
// days the export reads for all time; and the clients. Beside each reading, the anchor: the plain query over the
// usage rows (grouping app_usage_daily itself, as the page first did) through the raw sqlite3 API on the same file.
//
// The work runs on the database's thread, so every figure is real time. The register's file size is printed first;
// the last figure is the upgrade of the same year of usage from the previous version, with the file's size before and
// after.
#include "app/data/db/app_usage_totals_schema.h"
#include "app/data/db/database_helper.h"
#include "app/stats/advanced/advanced_statistics_state.h"
#include "bench/large_register.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <cstdio>
#include <optional>

using namespace quorvel;
using Range = app::AdvancedStatisticsState::Range;

namespace {

const bench::AppUsageYear kYear;

template <typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        path = bench::writeAppUsageRegister(dir.path(), kYear);
        wait(app::DatabaseHelper::instance().database());
        std::fprintf(stderr, "register: %lld usage rows, file %.1f MB\n", kYear.rows(), QFileInfo(path).size() / 1e6);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

struct Filter {
    const char *name;
    std::optional<qint64> client;
    std::optional<qint64> order;
};

// Client 3 owns orders 3, 23, 43, ...
const Filter kFilters[] = {
    {"all_clients", std::nullopt, std::nullopt}, {"one_client", 3, std::nullopt}, {"one_order", 3, 23}};

struct PageRange {
    const char *name;
    Range range;
};

const PageRange kRanges[] = {
    {"all", Range::all}, {"today", Range::today}, {"week", Range::week}, {"month", Range::month}};

std::optional<app::AppUsageStore::DateRange> daysOf(Range range)
{
    return app::AdvancedStatisticsState::resolveRange(range, kYear.lastDay());
}

// What the page reads for one set of filters: the summary and the latest time.
void pageReading(benchmark::State &state, Filter filter, Range range)
{
    fixture();
    app::AppUsageStore &usage = app::DatabaseHelper::instance().appUsage();
    const std::optional<app::AppUsageStore::DateRange> days = daysOf(range);
    for (auto _ : state) {
        const engine::Rows rows = wait(usage.getAppUsageSummary(filter.client, filter.order, days));
        const std::optional<QDateTime> latest =
            wait(usage.getLatestAppUsageTimestamp(filter.client, filter.order, days));
        benchmark::DoNotOptimize(rows.size());
        benchmark::DoNotOptimize(latest.has_value());
    }
}

// The first and last days with usage, which the export names for all time.
void usedDays(benchmark::State &state, Filter filter)
{
    fixture();
    app::AppUsageStore &usage = app::DatabaseHelper::instance().appUsage();
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(usage.getAppUsageDateRange(filter.client, filter.order)).has_value());
}

// The plain reading over the usage rows, with its bound values in order.
struct PlainQuery {
    QByteArray sql;
    QStringList args;
};

PlainQuery plainQuery(const QString &select, const Filter &filter, Range range, const QString &tail = QString())
{
    PlainQuery q;
    QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM app_usage_daily");
    QStringList conditions;
    if (filter.client) {
        sql += QStringLiteral(" JOIN zlecenie o ON o.id = app_usage_daily.order_id");
        conditions << QStringLiteral("o.klient_id = ?");
        q.args << QString::number(*filter.client);
    }
    if (filter.order) {
        conditions << QStringLiteral("app_usage_daily.order_id = ?");
        q.args << QString::number(*filter.order);
    }
    if (const auto days = daysOf(range)) {
        conditions << QStringLiteral("app_usage_daily.date >= ?") << QStringLiteral("app_usage_daily.date <= ?");
        q.args << days->start.date().toString(Qt::ISODate) << days->end.date().toString(Qt::ISODate);
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    q.sql = (sql + tail).toUtf8();
    return q;
}

int stepAll(sqlite3 *db, const PlainQuery &query)
{
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, query.sql.constData(), -1, &statement, nullptr);
    for (int i = 0; i < query.args.size(); ++i)
        sqlite3_bind_text(statement, i + 1, query.args[i].toUtf8().constData(), -1, SQLITE_TRANSIENT);
    int rows = 0;
    while (sqlite3_step(statement) == SQLITE_ROW)
        ++rows;
    sqlite3_finalize(statement);
    return rows;
}

// The anchor of pageReading: the same two readings as plain queries over the usage rows.
void rawPlainReading(benchmark::State &state, Filter filter, Range range)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const PlainQuery summary = plainQuery(
        QStringLiteral("app_usage_daily.app_name AS app_name, SUM(app_usage_daily.seconds) AS total_seconds"), filter,
        range, QStringLiteral(" GROUP BY app_usage_daily.app_name ORDER BY total_seconds DESC"));
    const PlainQuery latest = plainQuery(
        QStringLiteral(
            "MAX(COALESCE(app_usage_daily.updated_at, app_usage_daily.date || ' 00:00:00')) AS last_updated"),
        filter, range);
    for (auto _ : state) {
        benchmark::DoNotOptimize(stepAll(db, summary));
        benchmark::DoNotOptimize(stepAll(db, latest));
    }
    sqlite3_close(db);
}

void rawPlainUsedDays(benchmark::State &state, Filter filter)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const PlainQuery days =
        plainQuery(QStringLiteral("MIN(app_usage_daily.date) AS start_date, MAX(app_usage_daily.date) AS end_date"),
                   filter, Range::all);
    for (auto _ : state)
        benchmark::DoNotOptimize(stepAll(db, days));
    sqlite3_close(db);
}

// Opening the same year of usage in a file of the previous version (the current layout without the usage totals,
// marked version 6): the upgrade builds the totals from the rows. The file's size before and after is counted.
void upgradeFromPreviousVersion(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = bench::writeVersion6AppUsageRegister(dir.path(), app::AppUsageTotalsSchema::triggerNames(),
                                                              app::AppUsageTotalsSchema::tableNames(), kYear);
    const qint64 before = QFileInfo(path).size();

    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    for (auto _ : state) {
        helper.setDatabasePath(dir.path());
        wait(helper.database());
    }
    wait(helper.closeConnection());
    state.counters["MB_before"] = before / 1e6;
    state.counters["MB_after"] = QFileInfo(path).size() / 1e6;
    // The other readings go on on the register.
    helper.setDatabasePath(fixture().dir.path());
}

void clients(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(app::DatabaseHelper::instance().clients().getClients()).size());
}

void registerAll()
{
    for (const Filter &filter : kFilters) {
        for (const PageRange &range : kRanges) {
            const std::string suffix = std::string(filter.name) + "/" + range.name;
            benchmark::RegisterBenchmark(("PageReading/" + suffix).c_str(), pageReading, filter, range.range)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("RawPlainQuery/" + suffix).c_str(), rawPlainReading, filter, range.range)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
        benchmark::RegisterBenchmark((std::string("UsedDays/") + filter.name).c_str(), usedDays, filter)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark((std::string("RawPlainUsedDays/") + filter.name).c_str(), rawPlainUsedDays, filter)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    benchmark::RegisterBenchmark("Clients", clients)->Unit(benchmark::kMillisecond)->UseRealTime();
    benchmark::RegisterBenchmark("UpgradeFromPreviousVersion", upgradeFromPreviousVersion)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(1);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
