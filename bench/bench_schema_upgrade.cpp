// The one-off upgrade of a year of app usage from version 6 (365 days x 30 applications x 200 orders of 20 clients:
// 2,190,000 rows of app_usage_daily; bench/large_register.h): the first open of the file by this version builds the
// usage totals from every row. Beside it, the raw fill it is held against: the same four tables made and filled by
// the same grouped statements, through the sqlite3 C API in one transaction; and the same script through the sqlite3
// shell, when the machine has one.
//
// Every round starts from a fresh copy of the version-6 file (the copy is not timed). The rounds of the three take
// turns (app, raw, shell, app, ...), so that a change in the machine's load falls on each of them alike; compare the
// medians. Real time is the figure; cpu_s is the processor time of this process and its children over the round (the
// upgrade runs on the database's thread, the shell in a process of its own); grown_mb is what the upgrade added to the
// file.
//
// RoomToComplete is what a start on a full drive waits for before it says how much room to free: the room the
// upgrade wants, measured on the version-6 file (room_mb, against grown_mb above).
#include "app/data/db/app_usage_totals_schema.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "bench/large_register.h"
#include "engine/db/sql_executor.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>

using namespace quorvel;

namespace {

constexpr int kRounds = 3;

// The fill as a user would type it into the sqlite3 shell: the tables, then one grouped INSERT ... SELECT each.
const char *const kRawFill =
    "CREATE TABLE app_usage_day_totals (date TEXT NOT NULL, app_name TEXT NOT NULL, seconds INTEGER NOT NULL, "
    "last_updated TEXT NOT NULL, usage_rows INTEGER NOT NULL, PRIMARY KEY (date, app_name)) WITHOUT ROWID;"
    "CREATE TABLE app_usage_order_totals (order_id INTEGER NOT NULL, app_name TEXT NOT NULL, seconds INTEGER NOT "
    "NULL, usage_rows INTEGER NOT NULL, PRIMARY KEY (order_id, app_name)) WITHOUT ROWID;"
    "CREATE TABLE app_usage_order_days (order_id INTEGER NOT NULL, date TEXT NOT NULL, last_updated TEXT NOT NULL, "
    "usage_rows INTEGER NOT NULL, PRIMARY KEY (order_id, date)) WITHOUT ROWID;"
    "CREATE TABLE app_usage_client_day_totals (client_id INTEGER NOT NULL, date TEXT NOT NULL, app_name TEXT NOT "
    "NULL, seconds INTEGER NOT NULL, usage_rows INTEGER NOT NULL, PRIMARY KEY (client_id, date, app_name)) WITHOUT "
    "ROWID;"
    "INSERT INTO app_usage_day_totals (date, app_name, seconds, last_updated, usage_rows) SELECT date, app_name, "
    "SUM(seconds), MAX(COALESCE(updated_at, date || ' 00:00:00')), COUNT(*) FROM app_usage_daily GROUP BY date, "
    "app_name;"
    "INSERT INTO app_usage_order_totals (order_id, app_name, seconds, usage_rows) SELECT order_id, app_name, "
    "SUM(seconds), COUNT(*) FROM app_usage_daily GROUP BY order_id, app_name;"
    "INSERT INTO app_usage_order_days (order_id, date, last_updated, usage_rows) SELECT order_id, date, "
    "MAX(COALESCE(updated_at, date || ' 00:00:00')), COUNT(*) FROM app_usage_daily GROUP BY order_id, date;"
    "INSERT INTO app_usage_client_day_totals (client_id, date, app_name, seconds, usage_rows) SELECT o.klient_id, "
    "u.date, u.app_name, SUM(u.seconds), COUNT(*) FROM app_usage_daily u JOIN zlecenie o ON o.id = u.order_id WHERE "
    "o.klient_id IS NOT NULL GROUP BY o.klient_id, u.date, u.app_name;";

struct Version6File {
    QTemporaryDir dir;
    QString original;

    Version6File()
    {
        original = bench::writeVersion6AppUsageRegister(dir.filePath(QStringLiteral("v6")),
                                                        app::AppUsageTotalsSchema::triggerNames(),
                                                        app::AppUsageTotalsSchema::tableNames(), bench::AppUsageYear{});
        std::fprintf(stderr, "version-6 register: %lld usage rows, file %.1f MB\n", bench::AppUsageYear{}.rows(),
                     QFileInfo(original).size() / 1e6);
    }

    // A fresh copy of the file, the only database of its folder; answers the folder.
    QString copy(int round)
    {
        const QString folder = dir.filePath(QStringLiteral("round%1").arg(round));
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        QFile::copy(original, QDir(folder).filePath(app::tables::kFileName));
        return folder;
    }
};

Version6File &version6()
{
    static Version6File file;
    return file;
}

double cpuSeconds()
{
    double total = 0;
    for (int who : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(who, &usage);
        total +=
            usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return total;
}

enum class Way { app, raw, shell };

void fill(benchmark::State &state, Way way)
{
    static int round = 0;
    const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (way == Way::shell && shell.isEmpty()) {
        state.SkipWithError("no sqlite3 shell on this machine");
        return;
    }
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    double cpu = 0;
    double grown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = version6().copy(++round);
        const QByteArray path = QDir(folder).filePath(app::tables::kFileName).toUtf8();
        const double cpuBefore = cpuSeconds();
        state.ResumeTiming();
        switch (way) {
        case Way::app:
            helper.setDatabasePath(folder);
            QCoro::waitFor(helper.database());
            break;
        case Way::raw: {
            sqlite3 *db = nullptr;
            sqlite3_open(path.constData(), &db);
            bench::exec(db, "BEGIN EXCLUSIVE");
            bench::exec(db, kRawFill);
            bench::exec(db, "COMMIT");
            sqlite3_close(db);
            break;
        }
        case Way::shell: {
            QProcess process;
            process.start(shell, {QString::fromUtf8(path)});
            process.write(QByteArray("BEGIN EXCLUSIVE;") + kRawFill + "COMMIT;\n");
            process.closeWriteChannel();
            process.waitForFinished(-1);
            break;
        }
        }
        state.PauseTiming();
        cpu += cpuSeconds() - cpuBefore;
        if (way == Way::app)
            QCoro::waitFor(helper.closeConnection());
        grown += double(QFileInfo(QString::fromUtf8(path)).size() - QFileInfo(version6().original).size()) / 1e6;
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
    state.counters["cpu_s"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["grown_mb"] = benchmark::Counter(grown, benchmark::Counter::kAvgIterations);
}

void roomToComplete(benchmark::State &state)
{
    const QString name = QStringLiteral("room");
    double room = 0;
    {
        QSqlDatabase connection = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        connection.setDatabaseName(version6().original);
        connection.open();
        engine::SqlExecutor sql(connection);
        for (auto _ : state)
            room = double(app::DatabaseSchema::roomToComplete(sql)) / 1e6;
        connection.close();
    }
    QSqlDatabase::removeDatabase(name);
    state.counters["room_mb"] = room;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    version6();
    for (int round = 1; round <= kRounds; ++round) {
        const std::string suffix = "/round:" + std::to_string(round);
        for (const auto &[name, way] : {std::pair{"UpgradeFromVersion6", Way::app}, std::pair{"RawFill", Way::raw},
                                        std::pair{"ShellFill", Way::shell}}) {
            benchmark::RegisterBenchmark((name + suffix).c_str(), fill, way)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(1);
        }
        benchmark::RegisterBenchmark(("RoomToComplete" + suffix).c_str(), roomToComplete)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
