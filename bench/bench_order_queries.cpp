// One page of a client's orders with their session ids, on a database of 100,000 orders and
// 300,000 sessions: through the data layer, and the same SQL through the raw sqlite3 API.
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/order_queries.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kClients = 20;
constexpr int kOrders = 100000;
constexpr qint64 kClient = 7;

void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "fixture: %s\n", error);
        sqlite3_free(error);
    }
}

// Lays the schema down through the data layer, then fills it through the C API.
struct Fixture {
    QTemporaryDir dir;
    QString path;

    Fixture()
    {
        auto &helper = app::DatabaseHelper::instance();
        helper.setDatabasePath(dir.path());
        QCoro::waitFor([](app::DatabaseHelper &h) -> QCoro::Task<> {
            auto db = co_await h.database();
            h.dropConnection();
            co_await db->close();
        }(helper));
        path = QDir(dir.path()).filePath(app::tables::kFileName);
        sqlite3 *db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        exec(db, "BEGIN");
        for (int c = 1; c <= kClients; ++c)
            exec(db, QStringLiteral("INSERT INTO klient (nazwa) VALUES ('Client %1')").arg(c).toUtf8().constData());
        sqlite3_stmt *order = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO zlecenie (klient_id, nazwisko_osoby_zamawiajacej, opis_zlecenia, "
                           "data_zlecenia, numer_zlecenia, total_cost) VALUES (?, 'Kowalska', ?, ?, ?, 150.0)",
                           -1, &order, nullptr);
        sqlite3_stmt *work = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) VALUES (?, 60)", -1, &work,
                           nullptr);
        sqlite3_stmt *correction = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO sesje_poprawkowe (zlecenie_id, czas_trwania) VALUES (?, 30)", -1,
                           &correction, nullptr);
        const QDateTime first(QDate(2020, 1, 1), QTime(9, 0));
        for (int i = 0; i < kOrders; ++i) {
            const QByteArray description = QStringLiteral("Plakat %1").arg(i).toUtf8();
            const QByteArray date = first.addSecs(qint64(i) * 1800).toString(Qt::ISODateWithMs).toUtf8();
            sqlite3_bind_int(order, 1, 1 + i % kClients);
            sqlite3_bind_text(order, 2, description.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(order, 3, date.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(order, 4, 1 + i / kClients);
            sqlite3_step(order);
            sqlite3_reset(order);
            const sqlite3_int64 id = sqlite3_last_insert_rowid(db);
            for (sqlite3_stmt *session : {work, work, correction}) {
                sqlite3_bind_int64(session, 1, id);
                sqlite3_step(session);
                sqlite3_reset(session);
            }
        }
        sqlite3_finalize(order);
        sqlite3_finalize(work);
        sqlite3_finalize(correction);
        exec(db, "COMMIT");
        sqlite3_close(db);
    }
};

Fixture &fixture()
{
    static Fixture instance;
    return instance;
}

void BM_LayerPagedOrders(benchmark::State &state)
{
    fixture();
    auto &helper = app::DatabaseHelper::instance();
    QCoro::waitFor(helper.database());
    for (auto _ : state) {
        const engine::Rows rows = QCoro::waitFor(helper.orderQueries().getOrdersByClientIdPaginated(kClient, 0));
        benchmark::DoNotOptimize(rows.size());
    }
}
BENCHMARK(BM_LayerPagedOrders)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawPagedOrders(benchmark::State &state)
{
    sqlite3 *db = nullptr;
    sqlite3_open(fixture().path.toUtf8().constData(), &db);
    const QByteArray sql = app::OrderQueries::pagedOrdersSql(false).toUtf8();
    for (auto _ : state) {
        sqlite3_stmt *page = nullptr;
        sqlite3_prepare_v2(db, sql.constData(), -1, &page, nullptr);
        sqlite3_bind_int64(page, 1, kClient);
        sqlite3_bind_int(page, 2, 50);
        sqlite3_bind_int(page, 3, 0);
        int rows = 0;
        while (sqlite3_step(page) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(page); ++column)
                benchmark::DoNotOptimize(sqlite3_column_text(page, column));
            ++rows;
        }
        sqlite3_finalize(page);
        benchmark::DoNotOptimize(rows);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_RawPagedOrders)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
