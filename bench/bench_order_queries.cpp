// One page of a client's orders with their session ids, on a database of 100,000 orders and
// 300,000 sessions: through the data layer, the same SQL through the raw sqlite3 API, and beside
// them the SQL the list used before (join and group all of the client's orders, then sort and cut)
// through the raw API on the same file; the raw statements are prepared once, as the data layer keeps
// its own. Pages 0, 1, 50 and 99 (the client's last). At the end a table of the three per page: the
// headline is layer/raw, what the data layer costs over the same SQL read raw; former/layer says how
// much faster the list's current SQL is than the one it replaced.
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/order_queries.h"
#include "bench/large_register.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include <unistd.h>

using namespace quorvel;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 100000;
constexpr qint64 kClient = 7;

const char *const kFormerPageSql =
    "SELECT z.id, z.opis_zlecenia, z.data_zlecenia, z.cena, z.total_cost, z.to_accept_date, "
    "k.nazwa AS klient_nazwa, z.nazwisko_osoby_zamawiajacej, z.ilosc_sesji_poprawkowych, z.numer_zlecenia, "
    "z.sciezka_katalogu, z.is_deleted, z.is_closed, z.deadline, z.is_finish, z.to_accept, "
    "z.included_in_statement, GROUP_CONCAT(DISTINCT sp.id) AS correctionSessions, "
    "GROUP_CONCAT(DISTINCT s.id) AS workSessions "
    "FROM zlecenie z INNER JOIN klient k ON z.klient_id = k.id "
    "LEFT JOIN sesje_poprawkowe sp ON sp.zlecenie_id = z.id "
    "LEFT JOIN sesje_pracy s ON s.zlecenie_id = z.id "
    "WHERE z.klient_id = ? AND z.is_deleted = 0 GROUP BY z.id ORDER BY z.data_zlecenia DESC LIMIT ? OFFSET ?";

bench::OrderRegister &fixture()
{
    static bench::OrderRegister instance(kClients, kOrders);
    return instance;
}

void BM_LayerPagedOrders(benchmark::State &state)
{
    fixture();
    const int page = int(state.range(0));
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    for (auto _ : state) {
        const engine::Rows rows = QCoro::waitFor(helper.orderQueries().getOrdersByClientIdPaginated(kClient, page));
        if (rows.size() != app::OrderQueries::kPageSize)
            state.SkipWithError("not a full page");
        benchmark::DoNotOptimize(rows.size());
    }
}

void rawPages(benchmark::State &state, const QByteArray &sql)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    const int page = int(state.range(0));
    // Prepared once, as the data layer keeps its statements: each run only binds, steps and resets.
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &statement, nullptr);
    for (auto _ : state) {
        sqlite3_bind_int64(statement, 1, kClient);
        sqlite3_bind_int(statement, 2, app::OrderQueries::kPageSize);
        sqlite3_bind_int(statement, 3, page * app::OrderQueries::kPageSize);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(statement, column));
            ++rows;
        }
        sqlite3_reset(statement);
        if (rows != app::OrderQueries::kPageSize)
            state.SkipWithError("not a full page");
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

void BM_RawPagedOrders(benchmark::State &state)
{
    rawPages(state, app::OrderQueries::pagedOrdersSql(false).toUtf8());
}

void BM_FormerRawPagedOrders(benchmark::State &state)
{
    rawPages(state, kFormerPageSql);
}

void pages(benchmark::internal::Benchmark *bench)
{
    bench->Arg(0)->Arg(1)->Arg(50)->Arg(99)->Unit(benchmark::kMillisecond)->UseRealTime();
}
BENCHMARK(BM_LayerPagedOrders)->Apply(pages);
BENCHMARK(BM_RawPagedOrders)->Apply(pages);
BENCHMARK(BM_FormerRawPagedOrders)->Apply(pages);

// The console's report, and the milliseconds of each run kept for the table at the end.
class PageTableReporter : public benchmark::ConsoleReporter {
public:
    PageTableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_ms[run.run_name.args][run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void printTable() const
    {
        std::printf("\n%6s %12s %12s %10s %16s %13s\n", "page", "layer ms", "raw ms", "layer/raw", "former raw ms",
                    "former/layer");
        for (const char *page : {"0", "1", "50", "99"}) {
            const auto times = m_ms.find(page);
            if (times == m_ms.end())
                continue;
            const double layer = value(times->second, "BM_LayerPagedOrders");
            const double raw = value(times->second, "BM_RawPagedOrders");
            const double former = value(times->second, "BM_FormerRawPagedOrders");
            std::printf("%6s %12.3f %12.3f %9.2fx %16.3f %12.0fx\n", page, layer, raw, layer / raw, former,
                        former / layer);
        }
    }

private:
    static double value(const std::map<std::string, double> &times, const std::string &name)
    {
        const auto found = times.find(name);
        return found == times.end() ? 0.0 : found->second;
    }

    std::map<std::string, std::map<std::string, double>> m_ms;
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    PageTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    return 0;
}
