// How long the main screen's queries wait while the deep check of the database runs, as it does right after the first
// frame, on a register of 500,000 orders and 1,500,000 sessions (bench/large_register.h, the register of
// bench/start_time.py). The statistics panel's figures of the month (StatisticsQueries::getStatistics) are asked for
// again and again, each as soon as the last one answered, from the check's start (DatabaseRestorer::
// isOpenDatabaseDamaged) to its end: the iteration's time is the longest any of them took, the counters say how long
// the first one took, their median and how long the check ran. Beside it, the raw anchors: the same query with no
// check running, and PRAGMA quick_check through the raw sqlite3 API on the file in memory.
#include "app/data/backup/database_restorer.h"
#include "app/data/db/database_helper.h"
#include "app/data/stores/statistics_keys.h"
#include "app/data/stores/statistics_queries.h"
#include "bench/large_register.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <algorithm>
#include <vector>

using namespace quorvel;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 500000;

struct Register {
    QTemporaryDir dir;
    QString path;

    Register() { path = bench::writeOrderRegister(dir.path(), kClients, kOrders); }
};

Register &largeRegister()
{
    static Register fixture;
    return fixture;
}

double millisecondsOf(const QElapsedTimer &timer)
{
    return double(timer.nsecsElapsed()) / 1e6;
}

double monthQuery()
{
    QElapsedTimer timer;
    timer.start();
    const QVariantMap figures =
        QCoro::waitFor(app::DatabaseHelper::instance().statistics().getStatistics(app::statistics_keys::kCurrentMonth));
    benchmark::DoNotOptimize(figures.size());
    return millisecondsOf(timer);
}

void queryAlone(benchmark::State &state)
{
    largeRegister();
    QCoro::waitFor(app::DatabaseHelper::instance().database());
    for (auto _ : state)
        state.SetIterationTime(monthQuery() / 1000);
}

void queriesDuringTheCheck(benchmark::State &state)
{
    largeRegister();
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    QObject context;
    for (auto _ : state) {
        bool done = false;
        QElapsedTimer check;
        check.start();
        double checkTime = 0;
        QCoro::connect(helper.restorer().isOpenDatabaseDamaged(), &context, [&](bool damaged) {
            done = true;
            checkTime = millisecondsOf(check);
            if (damaged)
                state.SkipWithError("the register was found damaged");
        });
        std::vector<double> waits;
        while (!done)
            waits.push_back(monthQuery());
        const double first = waits.front();
        std::sort(waits.begin(), waits.end());
        state.SetIterationTime(waits.back() / 1000);
        state.counters["first_ms"] = first;
        state.counters["median_ms"] = waits.at(waits.size() / 2);
        state.counters["queries"] = double(waits.size());
        state.counters["check_ms"] = checkTime;
    }
}

void rawQuickCheck(benchmark::State &state)
{
    const QString path = largeRegister().path;
    sqlite3 *db = nullptr;
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    for (auto _ : state) {
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("DeepCheck/raw_quick_check", rawQuickCheck)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->Iterations(3);
    benchmark::RegisterBenchmark("DeepCheck/month_query_alone", queryAlone)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    benchmark::RegisterBenchmark("DeepCheck/longest_month_query_during_the_check", queriesDuringTheCheck)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
