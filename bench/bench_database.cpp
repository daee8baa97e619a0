// Opening the database and inserting 10,000 order rows in one transaction: through our worker-thread
// layer, and through the raw sqlite3 API on the same schema for comparison (the raw run is timed
// from the open of the ready file, so the difference is the layer's own open and per-row cost).
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kOrders = 10000;

engine::Row orderRow(int i)
{
    return {{QStringLiteral("klient_id"), 1 + i % 20},
            {QStringLiteral("nazwisko_osoby_zamawiajacej"), QStringLiteral("Kowalska")},
            {QStringLiteral("opis_zlecenia"), QStringLiteral("Plakat A2, wersja %1").arg(i)},
            {QStringLiteral("data_zlecenia"), QStringLiteral("2026-03-05T14:07:09.123")},
            {QStringLiteral("ilosc_sesji_poprawkowych"), 0},
            {QStringLiteral("ocena_zlecenia"), 5},
            {QStringLiteral("numer_zlecenia"), i + 1},
            {QStringLiteral("sciezka_katalogu"), QStringLiteral("/orders/Client/%1").arg(i)},
            {QStringLiteral("total_cost"), 150.0}};
}

QCoro::Task<> openAndInsert(QString folder)
{
    auto &helper = app::DatabaseHelper::instance();
    helper.setDatabasePath(folder);
    auto db = co_await helper.database();
    co_await db->transaction([](engine::SqlExecutor &sql) {
        for (int i = 0; i < kOrders; ++i)
            sql.insert(app::tables::kOrder, orderRow(i));
    });
    helper.dropConnection();
    co_await db->close();
}

void BM_LayerOpenAndInsert(benchmark::State &state)
{
    for (auto _ : state) {
        QTemporaryDir dir;
        QCoro::waitFor(openAndInsert(dir.path()));
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_LayerOpenAndInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawSqliteInsert(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        // Lay the schema down through the layer once, then write through the C API alone.
        QCoro::waitFor([](QString folder) -> QCoro::Task<> {
            auto &helper = app::DatabaseHelper::instance();
            helper.setDatabasePath(folder);
            auto db = co_await helper.database();
            helper.dropConnection();
            co_await db->close();
        }(dir.path()));
        state.ResumeTiming();
        sqlite3 *db = nullptr;
        sqlite3_open(QDir(dir.path()).filePath(app::tables::kFileName).toUtf8().constData(), &db);
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        sqlite3_stmt *insert = nullptr;
        sqlite3_prepare_v2(
            db,
            "INSERT INTO zlecenie (klient_id, nazwisko_osoby_zamawiajacej, opis_zlecenia, data_zlecenia, "
            "ilosc_sesji_poprawkowych, ocena_zlecenia, numer_zlecenia, sciezka_katalogu, total_cost) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            -1, &insert, nullptr);
        for (int i = 0; i < kOrders; ++i) {
            const QByteArray description = QStringLiteral("Plakat A2, wersja %1").arg(i).toUtf8();
            const QByteArray folder = QStringLiteral("/orders/Client/%1").arg(i).toUtf8();
            sqlite3_bind_int(insert, 1, 1 + i % 20);
            sqlite3_bind_text(insert, 2, "Kowalska", -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, description.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 4, "2026-03-05T14:07:09.123", -1, SQLITE_STATIC);
            sqlite3_bind_int(insert, 5, 0);
            sqlite3_bind_int(insert, 6, 5);
            sqlite3_bind_int(insert, 7, i + 1);
            sqlite3_bind_text(insert, 8, folder.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(insert, 9, 150.0);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
    state.SetItemsProcessed(state.iterations() * kOrders);
}
BENCHMARK(BM_RawSqliteInsert)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
