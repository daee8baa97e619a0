// "Export statistics to CSV" of the statistics archive on a register of 500,000 past orders of 20 clients (one every
// half hour up to yesterday, from 1998 on: 343 months), each with its sessions: the whole export as the button runs it
// (the months read, the text made, the file written; the save dialog answered at once), beside the one statement that
// reads every month's figures through the C API (the anchor), the same read through the data layer, and the export's
// reading as it was, one month after another, each month's read waiting for the event loop.
#include "app/data/db/database_helper.h"
#include "app/data/stores/statistics_queries.h"
#include "app/stats/archive/statistics_archive_csv.h"
#include "app/stats/archive/statistics_archive_export.h"
#include "bench/large_register.h"
#include "bench/load_average.h"
#include "bench/widget_bench_main.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace quorvel;
using app::StatisticsQueries;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 500000;

// The register, written once per run, and the first of its months.
struct Register {
    QTemporaryDir folder;
    QString path;
    QDate first;

    Register()
    {
        const QDateTime start = bench::pastFirstOrder(kOrders);
        path = bench::writeOrderRegister(folder.path(), kClients, kOrders, start);
        first = start.date();
    }
};

Register &theRegister()
{
    static Register instance;
    return instance;
}

app::DatabaseHelper &openedHelper()
{
    theRegister();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    return helper;
}

// The anchor: every month's figures in the one statement, each row stepped through, and the goal.
void singleQuery(benchmark::State &state)
{
    Register &shown = theRegister();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(shown.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    const QDate today = QDate::currentDate();
    const QStringList range = StatisticsQueries::rangeValues(
        {QDate(shown.first.year(), shown.first.month(), 1), StatisticsQueries::monthDays(today).last});
    sqlite3_stmt *months = nullptr;
    sqlite3_prepare_v2(db, StatisticsQueries::monthsSql().toUtf8().constData(), -1, &months, nullptr);
    sqlite3_stmt *goal = nullptr;
    sqlite3_prepare_v2(db, StatisticsQueries::goalSql().toUtf8().constData(), -1, &goal, nullptr);
    qint64 rows = 0;
    for (auto _ : state) {
        for (int i = 0; i < range.size(); ++i) {
            const QByteArray value = range.at(i).toUtf8();
            sqlite3_bind_text(months, i + 1, value.constData(), value.size(), SQLITE_TRANSIENT);
        }
        while (sqlite3_step(months) == SQLITE_ROW) {
            ++rows;
            for (int column = 0; column < sqlite3_column_count(months); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(months, column));
        }
        sqlite3_reset(months);
        while (sqlite3_step(goal) == SQLITE_ROW)
            benchmark::DoNotOptimize(sqlite3_column_double(goal, 0));
        sqlite3_reset(goal);
    }
    state.counters["rows"] = benchmark::Counter(double(rows), benchmark::Counter::kAvgIterations);
    sqlite3_finalize(months);
    sqlite3_finalize(goal);
    sqlite3_close_v2(db);
}

// The same figures through the data layer, in one job on the database's worker.
void layerMonths(benchmark::State &state)
{
    app::DatabaseHelper &helper = openedHelper();
    const QDate first = theRegister().first;
    for (auto _ : state) {
        const QList<QVariantMap> months =
            QCoro::waitFor(helper.statistics().getMonthlyStatisticsBetween(first, QDate::currentDate()));
        benchmark::DoNotOptimize(months.size());
    }
}

// The whole export as the button runs it, the file written into a temporary folder.
void wholeExport(benchmark::State &state)
{
    app::DatabaseHelper &helper = openedHelper();
    QTemporaryDir target;
    QWidget context;
    app::StatisticsArchiveExport::Sources sources = app::StatisticsArchiveExport::sourcesOf(helper.statistics());
    if (state.range(0) == 0)
        sources.months = {}; // one month after another, as the export read them before
    const QString path = QDir(target.path()).filePath(QStringLiteral("archive.csv"));
    app::StatisticsArchiveExport flow(sources, &context,
                                      [path](QWidget *, QString, QString) -> QCoro::Task<std::optional<QString>> {
                                          co_return std::optional<QString>(path);
                                      });
    for (auto _ : state) {
        const std::optional<QString> written = QCoro::waitFor(flow.exportStatisticsArchiveToCsv(QStringLiteral("en")));
        if (!written || written->isEmpty()) {
            state.SkipWithError("nothing written");
            break;
        }
    }
    state.counters["bytes"] = double(QFileInfo(path).size());
}

BENCHMARK(singleQuery)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(layerMonths)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(wholeExport)->ArgName("a_year_at_a_time")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    return quorvel::bench::runWidgetBenchmarksUnderLoad(argc, argv);
}
