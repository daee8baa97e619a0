// Renaming 5,000 order folders (50 clients of 100 orders) to a new naming rule: the migration (the renames listed in
// the journal and flushed first, the renames on a worker thread while the new paths are stored in one transaction,
// the journal emptied and the CSV report written), beside the yardsticks of the same renames done bare: a loop of
// rename(2) calls in this process, and the same loop made durable, each client folder flushed with fsync after its
// renames (what it takes for the renames themselves to reach the disk; the migration's own flushes are of its journal,
// the database with its journal and their folder, and the report, never the renamed folders' parents). Each iteration
// renames every folder one way and the next one back, so all of them start from the same tree. The plan (analyze, which
// also test-renames every folder twice) is built outside the timed part of the migration and timed on its own.
//
// Run: build/bench/bench_order_folder_migration. After Google Benchmark's report it prints a table: the milliseconds
// of each, and the migration, and the analysis and migration together, as ratios to the rename(2) loop, plain and
// flushed. A loop of `mv` processes is timed too, as a script would rename the folders; it measures starting a
// process per folder more than renaming, so it is printed on a line of its own and is no yardstick.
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
#include <map>
#include <string>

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

// The console's report, and the milliseconds per iteration of each bench kept for the table at the end.
class MigrationTableReporter : public benchmark::ConsoleReporter {
public:
    MigrationTableReporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (!run.error_occurred && run.run_type == Run::RT_Iteration)
                m_ms[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
    }

    void printTable() const
    {
        if (m_ms.empty())
            return;
        const double plain = value("BM_RenameLoop");
        const double flushed = value("BM_RenameLoopFlushed");
        const double migration = value("BM_Migration");
        const double analysis = value("BM_Analysis");
        const double mv = value("BM_MvLoop");
        std::printf("\n%d folders renamed, ms each time:\n", kClients * kOrdersPerClient);
        std::printf("  rename(2) loop %.1f, flushed %.1f; migration %.1f; analysis %.1f\n", plain, flushed, migration,
                    analysis);
        std::printf("%-28s %18s %20s\n", "", "/ rename(2) loop", "/ flushed loop");
        ratios("migration", migration, plain, flushed);
        ratios("analysis + migration", analysis + migration, plain, flushed);
        if (mv > 0)
            std::printf("(a loop of mv processes, %.1f ms, times starting a process per folder, not renaming)\n", mv);
    }

private:
    double value(const std::string &name) const
    {
        const auto found = m_ms.find(name);
        return found == m_ms.end() ? 0.0 : found->second;
    }

    static void ratios(const char *label, double ms, double plain, double flushed)
    {
        if (ms <= 0)
            return;
        std::printf("%-28s %17.1fx %19.1fx\n", label, plain > 0 ? ms / plain : 0.0, flushed > 0 ? ms / flushed : 0.0);
    }

    std::map<std::string, double> m_ms;
};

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

    MigrationTableReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printTable();
    benchmark::Shutdown();
    QCoro::waitFor(helper.closeConnection());
    return 0;
}
