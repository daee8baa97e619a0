// A backup of a 200 MB database, plain (VACUUM INTO the backup folder) and encrypted (VACUUM INTO a private folder,
// then PBKDF2 and AES-256-GCM streamed into the container, flushed and renamed into place), beside the tools a user
// would reach for: cp of the file (with and without flushing it to disk) and openssl enc with the same key
// derivation. openssl enc refuses GCM ("AEAD ciphers not supported"), so it runs AES-256-CTR, the same cipher core
// without the authentication tag.
#include "app/data/db/database_helper.h"
#include "engine/prefs/preferences.h"
#include "engine/secure/memory_secure_store.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <qcoro/qcorotask.h>
#include <sqlite3.h>

using namespace quorvel;

namespace {

constexpr int kRows = 200 * 1000; // of 1000 bytes each: about 200 MB
const QString kPassword = QStringLiteral("a password for the bench");

struct World {
    QTemporaryDir dir;
    QString data() const { return dir.filePath(QStringLiteral("data")); }
    QString database() const { return dir.filePath(QStringLiteral("data/Quorvel_DB.db")); }
    QString target() const { return dir.filePath(QStringLiteral("copy")); }
};

World *g_world = nullptr;

void makeDatabase(const QString &path)
{
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    const QByteArray sql = QStringLiteral("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                          "i + 1 FROM n WHERE i < %1) INSERT INTO filler SELECT randomblob(1000) "
                                          "FROM n;")
                               .arg(kRows)
                               .toUtf8();
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
        qFatal("cannot fill the bench database: %s", sqlite3_errmsg(db));
    sqlite3_close(db);
}

void removeBackups()
{
    QDir data(g_world->data());
    for (const QString &name : data.entryList({QStringLiteral("Quorvel_DB_backup_*")}, QDir::Files))
        data.remove(name);
    QFile::remove(g_world->target());
}

void backup(benchmark::State &state, bool encrypted)
{
    app::DatabaseHelper &helper = app::DatabaseHelper::instance();
    helper.backups().setBackupEncryptionEnabled(encrypted);
    for (auto _ : state) {
        const std::optional<QString> written = QCoro::waitFor(helper.backups().autoBackupDatabase(true));
        if (!written)
            state.SkipWithError("the backup wrote nothing");
        state.PauseTiming();
        removeBackups();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(g_world->database()).size());
}

void tool(benchmark::State &state, const QString &program, const QStringList &arguments)
{
    for (auto _ : state) {
        if (QProcess::execute(program, arguments) != 0)
            state.SkipWithError("the tool failed");
        state.PauseTiming();
        removeBackups();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * QFile(g_world->database()).size());
}

void BM_PlainBackup(benchmark::State &state)
{
    backup(state, false);
}

void BM_EncryptedBackup(benchmark::State &state)
{
    backup(state, true);
}

void BM_Cp(benchmark::State &state)
{
    tool(state, QStringLiteral("cp"), {g_world->database(), g_world->target()});
}

void BM_CpAndSync(benchmark::State &state)
{
    tool(state, QStringLiteral("sh"),
         {QStringLiteral("-c"), QStringLiteral("cp \"$1\" \"$2\" && sync \"$2\""), QStringLiteral("sh"),
          g_world->database(), g_world->target()});
}

void BM_OpensslEncCtr(benchmark::State &state)
{
    tool(state, QStringLiteral("openssl"),
         {QStringLiteral("enc"), QStringLiteral("-aes-256-ctr"), QStringLiteral("-pbkdf2"), QStringLiteral("-iter"),
          QStringLiteral("150000"), QStringLiteral("-md"), QStringLiteral("sha256"), QStringLiteral("-pass"),
          QStringLiteral("pass:") + kPassword, QStringLiteral("-in"), g_world->database(), QStringLiteral("-out"),
          g_world->target()});
}

} // namespace

BENCHMARK(BM_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CpAndSync)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_PlainBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpensslEncCtr)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_EncryptedBackup)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    World world;
    g_world = &world;
    QDir().mkpath(world.data());
    makeDatabase(world.database());

    engine::Preferences preferences(world.dir.filePath(QStringLiteral("preferences.ini")));
    engine::Preferences::setInstanceForTests(&preferences);
    engine::MemorySecureStore secrets;
    engine::SecureStore::setInstance(&secrets);
    QCoro::waitFor(secrets.write(app::BackupService::kPasswordKey, kPassword));
    app::DatabaseHelper::instance().setDatabasePath(world.data());
    QCoro::waitFor(app::DatabaseHelper::instance().database()); // opened before the clock runs

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QCoro::waitFor(app::DatabaseHelper::instance().closeConnection());
    engine::Preferences::setInstanceForTests(nullptr);
    engine::SecureStore::setInstance(nullptr);
    return 0;
}
