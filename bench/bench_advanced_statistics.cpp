// The app-usage page's load on a year of usage: 365 days x 30 applications x 200 orders of 20 clients (2,190,000
// rows of app_usage_daily). What the page reads when it opens and at every filter change: the summary and the
// latest time for all time, then for one client, then for one order; and the clients.
#include "app/data/db/database_helper.h"
#include "bench/large_register.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kDays = 365;
constexpr int kApps = 30;
constexpr int kOrders = 200;
constexpr int kClients = 20;

template <typename T> T wait(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        path = bench::emptyDatabase(dir.path());
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        bench::exec(db, "BEGIN");
        for (int c = 1; c <= kClients; ++c)
            bench::exec(
                db,
                QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (%1, 'Client %1')").arg(c).toUtf8().constData());
        for (int o = 1; o <= kOrders; ++o)
            bench::exec(db, QStringLiteral("INSERT INTO zlecenie (id, klient_id, opis_zlecenia) VALUES (%1, %2, "
                                           "'Order %1')")
                                .arg(o)
                                .arg((o - 1) % kClients + 1)
                                .toUtf8()
                                .constData());
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) "
                           "VALUES (?, ?, ?, ?, ?)",
                           -1, &insert, nullptr);
        const QDate first(2025, 1, 1);
        for (int d = 0; d < kDays; ++d) {
            const QByteArray day = first.addDays(d).toString(Qt::ISODate).toUtf8();
            const QByteArray stamp = day + "T18:00:00.000";
            for (int a = 0; a < kApps; ++a) {
                const QByteArray app = QStringLiteral("Application %1").arg(a).toUtf8();
                for (int o = 1; o <= kOrders; ++o) {
                    sqlite3_bind_text(insert, 1, day.constData(), int(day.size()), SQLITE_STATIC);
                    sqlite3_bind_text(insert, 2, app.constData(), int(app.size()), SQLITE_STATIC);
                    sqlite3_bind_int(insert, 3, o);
                    sqlite3_bind_int(insert, 4, 10 + (d + a + o) % 50);
                    sqlite3_bind_text(insert, 5, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
                    sqlite3_step(insert);
                    sqlite3_reset(insert);
                }
            }
        }
        sqlite3_finalize(insert);
        bench::exec(db, "COMMIT");
        sqlite3_close(db);
        app::DatabaseHelper::instance().setDatabasePath(dir.path());
        wait(app::DatabaseHelper::instance().database());
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

// What the page reads for one set of filters: the summary and the latest time.
void pageLoad(benchmark::State &state, std::optional<qint64> client, std::optional<qint64> order)
{
    fixture();
    app::AppUsageStore &usage = app::DatabaseHelper::instance().appUsage();
    for (auto _ : state) {
        const engine::Rows rows = wait(usage.getAppUsageSummary(client, order, std::nullopt));
        const std::optional<QDateTime> latest = wait(usage.getLatestAppUsageTimestamp(client, order, std::nullopt));
        benchmark::DoNotOptimize(rows.size());
        benchmark::DoNotOptimize(latest.has_value());
    }
}

void BM_PageLoadAllClients(benchmark::State &state)
{
    pageLoad(state, std::nullopt, std::nullopt);
}
void BM_PageLoadOneClient(benchmark::State &state)
{
    pageLoad(state, 3, std::nullopt);
}
void BM_PageLoadOneOrder(benchmark::State &state)
{
    pageLoad(state, 3, 23);
}
void BM_Clients(benchmark::State &state)
{
    fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(wait(app::DatabaseHelper::instance().clients().getClients()).size());
}

BENCHMARK(BM_PageLoadAllClients)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoadOneClient)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PageLoadOneOrder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Clients)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
