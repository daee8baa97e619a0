// Renaming 5,000 order folders (50 clients of 100 orders) to a new naming rule: the migration (the renames listed in
// the journal and flushed first, the renames on a worker thread while the new paths are stored in one transaction,
// the journal emptied and the CSV report written), beside the yardsticks of the same renames done bare: a loop of
// rename(2) calls in this process, the same loop made durable (each client folder flushed after it, as the
// migration's flushes do), and a loop of `mv` commands as a script would run them. Each iteration renames every
// folder one way and the next one back, so all of them start from the same tree. The plan (analyze, which also
// test-renames every folder twice) is built outside the timed part of the migration and timed on its own.
#include "app/data/db/database_helper.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_service.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

using namespace quorvel;

namespace {

constexpr int kClients = 50;
constexpr int kOrdersPerClient = 100;

struct World {
    QTemporaryDir dir;
    QString data() const { return dir.filePath(QStringLiteral("data")); }
    QString catalog() const { return dir.filePath(QStringLiteral("root/Orders")); }
};

World *g_world = nullptr;
// Which rule the folders follow now: 0 client.number, 1 number_client.
int g_rule = 0;

app::OrderFolderFormat rule(int which)
{
    return app::OrderFolderFormat::fromStored(
        which ? QStringLiteral("orderNumber|clientName|none|none::underscore|dot|dot")
              : QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
}

QString folderName(int rule, int client, int number)
{
    const QString clientName = QStringLiteral("Client %1").arg(client);
    return rule ? QString::number(number) + u'_' + clientName : clientName + u'.' + QString::number(number);
}

QString folderPath(int rule, int client, int number)
{
    return g_world->catalog() + QStringLiteral("/Client %1/").arg(client) + folderName(rule, client, number);
}

void exec(sqlite3 *db, const QString &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK)
        qFatal("cannot fill the bench database: %s", error);
}

// The register and its folders, named by rule 0.
void makeRegister()
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(QDir(g_world->data()).filePath(QStringLiteral("Quorvel_DB.db"))).constData(), &db);
    exec(db, QStringLiteral("BEGIN"));
    for (int client = 1; client <= kClients; ++client) {
        exec(db, QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (%1, 'Client %1')").arg(client));
        for (int number = 1; number <= kOrdersPerClient; ++number) {
            const QString work = folderPath(0, client, number) + QStringLiteral("/Buyer_10.00-18-03-2024");
            QDir().mkpath(work);
            exec(db, QStringLiteral("INSERT INTO zlecenie (klient_id, numer_zlecenia, sciezka_katalogu, "
                                    "data_zlecenia, opis_zlecenia, is_deleted) VALUES (%1, %2, '%3', "
                                    "'2024-03-18T10:00:00', 'Logo', 0)")
                         .arg(client)
                         .arg(number)
                         .arg(work));
        }
    }
    exec(db, QStringLiteral("COMMIT"));
    sqlite3_close(db);
}

void removeReports()
{
    QDir catalog(g_world->catalog());
    for (const QString &name : catalog.entryList({QStringLiteral("folder_migration_report_*.csv")}, QDir::Files))
        catalog.remove(name);
}

void BM_Migration(benchmark::State &state)
{
    app::OrderFolderMigrationService service(app::DatabaseHelper::instance());
    for (auto _ : state) {
        state.PauseTiming();
        const app::OrderFolderMigrationPlan plan = QCoro::waitFor(service.analyze(rule(1 - g_rule)));
        if (plan.readyCount != kClients * kOrdersPerClient)
            state.SkipWithError("not every folder was ready");
        state.ResumeTiming();
        const app::OrderFolderMigrationResult result = QCoro::waitFor(service.migrate(plan));
        state.PauseTiming();
        if (result.renamedCount != kClients * kOrdersPerClient || !result.reportPath)
            state.SkipWithError("the migration did not rename every folder");
        g_rule = 1 - g_rule;
        removeReports();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kClients * kOrdersPerClient);
}

void BM_Analysis(benchmark::State &state)
{
    app::OrderFolderMigrationService service(app::DatabaseHelper::instance());
    for (auto _ : state) {
        const app::OrderFolderMigrationPlan plan = QCoro::waitFor(service.analyze(rule(1 - g_rule)));
        if (plan.readyCount != kClients * kOrdersPerClient)
            state.SkipWithError("not every folder was ready");
    }
    state.SetItemsProcessed(state.iterations() * kClients * kOrdersPerClient);
}

// Every folder renamed from the current rule's name to the other one's with rename(2).
void renameEveryFolder(benchmark::State &state)
{
    for (int client = 1; client <= kClients; ++client)
        for (int number = 1; number <= kOrdersPerClient; ++number)
            if (std::rename(QFile::encodeName(folderPath(g_rule, client, number)).constData(),
                            QFile::encodeName(folderPath(1 - g_rule, client, number)).constData()) != 0)
                state.SkipWithError("a rename failed");
}

void BM_RenameLoop(benchmark::State &state)
{
    for (auto _ : state) {
        renameEveryFolder(state);
        g_rule = 1 - g_rule;
    }
    state.SetItemsProcessed(state.iterations() * kClients * kOrdersPerClient);
}

void BM_RenameLoopFlushed(benchmark::State &state)
{
    for (auto _ : state) {
        renameEveryFolder(state);
        for (int client = 1; client <= kClients; ++client) {
            const int fd =
                ::open(QFile::encodeName(g_world->catalog() + QStringLiteral("/Client %1").arg(client)).constData(),
                       O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            if (fd < 0 || ::fsync(fd) != 0)
                state.SkipWithError("a flush failed");
            if (fd >= 0)
                ::close(fd);
        }
        g_rule = 1 - g_rule;
    }
    state.SetItemsProcessed(state.iterations() * kClients * kOrdersPerClient);
}

void BM_MvLoop(benchmark::State &state)
{
    for (auto _ : state) {
        for (int client = 1; client <= kClients; ++client)
            for (int number = 1; number <= kOrdersPerClient; ++number)
                if (QProcess::execute(QStringLiteral("mv"), {QStringLiteral("-T"), folderPath(g_rule, client, number),
                                                             folderPath(1 - g_rule, client, number)}) != 0)
                    state.SkipWithError("mv failed");
        g_rule = 1 - g_rule;
    }
    state.SetItemsProcessed(state.iterations() * kClients * kOrdersPerClient);
}

} // namespace

BENCHMARK(BM_RenameLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_RenameLoopFlushed)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Migration)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_Analysis)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(4);
BENCHMARK(BM_MvLoop)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World world;
    g_world = &world;
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    helper.setDatabasePath(world.data());
    QCoro::waitFor(helper.settings().insertOrUpdateSetting(QStringLiteral("directory_path"),
                                                           world.dir.filePath(QStringLiteral("root"))));
    makeRegister();

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(helper.closeConnection());
    return 0;
}
