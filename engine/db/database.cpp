#include "engine/db/database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

namespace quorvel::engine {

namespace {

struct RegistryEntry {
    std::shared_ptr<Database> database;
    QFuture<void> opened;
};

// Never destroyed: instances held by other statics may still leave it during static destruction.
QHash<QString, RegistryEntry> &registry()
{
    static auto *entries = new QHash<QString, RegistryEntry>;
    return *entries;
}

// Every instance alive, so that the application's end can finish their work and stop their threads
// while Qt is still there.
QSet<Database *> &liveDatabases()
{
    static auto *instances = new QSet<Database *>;
    return *instances;
}

void stopAllWorkers()
{
    for (Database *database : liveDatabases())
        database->stopWorker();
}

// One key per file, however the path was spelled: the canonical folder (when it exists) and the name.
QString registryKey(const QString &path)
{
    const QFileInfo file(path);
    const QString folder = QFileInfo(file.absolutePath()).canonicalFilePath();
    return QDir::cleanPath((folder.isEmpty() ? file.absolutePath() : folder) + QLatin1Char('/') + file.fileName());
}

} // namespace

Database::Database(QString path)
    : m_path(std::move(path)), m_readers(std::make_shared<YieldingReaders>()),
      m_worker(new DatabaseWorker(m_path, m_readers))
{
    m_thread.setObjectName(QStringLiteral("database"));
    m_worker->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start();
    static const bool stopAtExit = [] {
        qAddPostRoutine(stopAllWorkers);
        return true;
    }();
    Q_UNUSED(stopAtExit);
    liveDatabases().insert(this);
}

Database::~Database()
{
    liveDatabases().remove(this);
    leaveRegistry();
    stopWorker();
}

QString Database::defaultFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/databases");
}

QCoro::Task<std::shared_ptr<Database>> Database::open(QString path, OpenOptions options)
{
    const QString key = registryKey(path);
    auto &entries = registry();
    if (!entries.contains(key)) {
        std::shared_ptr<Database> database(new Database(key));
        QFuture<void> opened =
            database->post<void>([options = std::move(options)](DatabaseWorker &worker) { worker.open(options); });
        entries.insert(key, RegistryEntry{database, opened});
    }
    const RegistryEntry entry = entries.value(key);
    try {
        co_await entry.opened;
    } catch (...) {
        entry.database->leaveRegistry();
        entry.database->m_closing = true;
        throw;
    }
    co_return entry.database;
}

void Database::leaveRegistry()
{
    auto &entries = registry();
    auto it = entries.find(m_path);
    if (it != entries.end() && it->database.get() == this)
        entries.erase(it);
}

// The public calls are plain functions that hand a ready future to `settle`: the values they were
// given live in the job, never in a coroutine frame (GCC 12 destroys some coroutine temporaries twice).
QCoro::Task<Rows> Database::query(QString table, QueryOptions options)
{
    return settle(post<Rows>([table = std::move(table), options = std::move(options)](DatabaseWorker &worker) {
        return worker.executor().query(table, options);
    }));
}

QCoro::Task<qint64> Database::insert(QString table, Row values, ConflictAlgorithm conflict)
{
    return settle(
        post<qint64>([table = std::move(table), values = std::move(values), conflict](DatabaseWorker &worker) {
            return worker.executor().insert(table, values, conflict);
        }));
}

QCoro::Task<int> Database::update(QString table, Row values, QString where, QVariantList whereArgs)
{
    return settle(post<int>([table = std::move(table), values = std::move(values), where = std::move(where),
                             whereArgs = std::move(whereArgs)](DatabaseWorker &worker) {
        return worker.executor().update(table, values, where, whereArgs);
    }));
}

QCoro::Task<int> Database::remove(QString table, QString where, QVariantList whereArgs)
{
    return settle(post<int>([table = std::move(table), where = std::move(where), whereArgs = std::move(whereArgs)](
                                DatabaseWorker &worker) { return worker.executor().remove(table, where, whereArgs); }));
}

QCoro::Task<Rows> Database::rawQuery(QString sql, QVariantList args)
{
    return settle(post<Rows>([sql = std::move(sql), args = std::move(args)](DatabaseWorker &worker) {
        return worker.executor().rawQuery(sql, args);
    }));
}

QCoro::Task<qint64> Database::rawInsert(QString sql, QVariantList args)
{
    return settle(post<qint64>([sql = std::move(sql), args = std::move(args)](DatabaseWorker &worker) {
        return worker.executor().rawInsert(sql, args);
    }));
}

QCoro::Task<int> Database::rawUpdate(QString sql, QVariantList args)
{
    return settle(post<int>([sql = std::move(sql), args = std::move(args)](DatabaseWorker &worker) {
        return worker.executor().rawUpdate(sql, args);
    }));
}

QCoro::Task<> Database::execute(QString sql, QVariantList args)
{
    return settle(post<void>([sql = std::move(sql), args = std::move(args)](DatabaseWorker &worker) {
        worker.executor().execute(sql, args);
    }));
}

QFuture<void> Database::requestClose()
{
    if (!m_closed) {
        leaveRegistry();
        m_closed = post<void>([](DatabaseWorker &worker) { worker.close(); });
        m_closing = true;
    }
    return *m_closed;
}

QCoro::Task<> Database::close()
{
    QFuture<void> closed = requestClose();
    try {
        co_await closed;
    } catch (const DatabaseError &) {
        // The worker had stopped already.
    }
}

void Database::closeLater()
{
    requestClose();
}

void Database::stopWorker()
{
    m_closing = true;
    if (!m_thread.isRunning())
        return;
    // The close and the end of the thread's loop go behind every job already posted, so none is dropped:
    // a quit() from here would end the loop before the jobs waiting in its queue had run.
    QMetaObject::invokeMethod(
        m_worker,
        [worker = m_worker, thread = &m_thread]() {
            worker->close();
            thread->quit();
        },
        Qt::QueuedConnection);
    m_thread.wait();
}

} // namespace quorvel::engine
