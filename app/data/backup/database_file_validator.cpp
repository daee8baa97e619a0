#include "app/data/backup/database_file_validator.h"

#include "app/data/backup/durable_files.h"
#include "app/data/db/database_unavailable.h"
#include "app/data/storage/file_system_error.h"
#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"
#include "engine/platform/long_work.h"
#include "engine/platform/regular_file.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtConcurrent/QtConcurrentRun>

#include <cerrno>

#include <unistd.h>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

const QByteArray kHeader("SQLite format 3\0", 16);
// The length of SQLite's database header, which says the page size and count.
constexpr qsizetype kHeaderLength = 100;
QAtomicInt g_connections;

bool hasHeader(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(kHeader.size()) == kHeader;
}

quint32 bigEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    for (int i = 0; i < size; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

QString quotedName(const QString &name)
{
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
}

using DeepCheck = DatabaseFileValidator::DeepCheck;

// SQLite's result code for a file that is no database, which the light check's refusals carry.
constexpr int kSqliteNotADatabase = 26;

// A connection of its own on the file at `path`, used and closed on one thread.
class ValidatorConnection {
public:
    ValidatorConnection(const QString &path, const QString &options)
        : m_name(QStringLiteral("quorvel-validate-%1").arg(g_connections.fetchAndAddRelaxed(1))),
          m_connection(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name))
    {
        m_connection.setDatabaseName(path);
        m_connection.setConnectOptions(options);
        m_connection.open();
    }
    ~ValidatorConnection()
    {
        m_connection.close();
        m_connection = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    ValidatorConnection(const ValidatorConnection &) = delete;
    ValidatorConnection &operator=(const ValidatorConnection &) = delete;

    QSqlDatabase &connection() { return m_connection; }

private:
    QString m_name;
    QSqlDatabase m_connection;
};

// What a failed statement says of the file: SQLite's own words for a damaged file, as opposed to a busy, interrupted
// or unreadable one.
DeepCheck failureOf(const QSqlError &error)
{
    switch (
        DatabaseUnavailable::faultOf(engine::DatabaseError(error.databaseText(), error.nativeErrorCode().toInt()))) {
    case DatabaseFault::damaged:
        return DeepCheck::damaged;
    case DatabaseFault::busy:
        return DeepCheck::yielded;
    default:
        return DeepCheck::unfinished;
    }
}

// "PRAGMA quick_check" on the connection: passed when its one line says "ok"; damaged when it reports faults (the
// first of them in `faults`) or SQLite calls the file damaged.
DeepCheck quickCheckOn(QSqlDatabase &connection, QStringList *faults = nullptr, QString *failure = nullptr)
{
    QSqlQuery query(connection);
    query.setForwardOnly(true);
    QStringList lines;
    bool read = query.exec(QStringLiteral("PRAGMA quick_check"));
    while (read && query.next())
        lines.append(query.value(0).toString());
    const QSqlError error = query.lastError();
    query.finish();
    if (error.isValid()) {
        if (failure)
            *failure = error.text();
        return failureOf(error);
    }
    if (lines == QStringList{QStringLiteral("ok")})
        return DeepCheck::passed;
    if (faults)
        *faults = lines.mid(0, 5);
    return DeepCheck::damaged;
}

DatabaseFileValidator::Contents contentsOn(const QSqlDatabase &connection)
{
    engine::SqlExecutor sql(connection);
    DatabaseFileValidator::Contents contents;
    contents.layout = DatabaseSchema::layoutOf(sql);
    contents.version = sql.userVersion();
    return contents;
}

// Absent when the file does not open or fails the check; otherwise what it holds when `withContents`, else a
// default.
std::optional<DatabaseFileValidator::Contents> inspect(const QString &path, bool withContents)
{
    if (!hasHeader(path))
        return std::nullopt;
    ValidatorConnection own(path, QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    QSqlDatabase &connection = own.connection();
    if (!connection.isOpen() || quickCheckOn(connection) != DeepCheck::passed)
        return std::nullopt;
    try {
        return withContents ? contentsOn(connection) : DatabaseFileValidator::Contents{};
    } catch (const engine::DatabaseError &error) {
        qWarning("[DatabaseHelper] The tables of %s cannot be read: %s", qUtf8Printable(path), error.what());
    }
    return std::nullopt;
}

template <typename T> QCoro::Task<T> settle(QFuture<T> future)
{
    co_return co_await future;
}

} // namespace

bool DatabaseFileValidator::validateNow(const QString &path)
{
    return inspect(path, false).has_value();
}

QCoro::Task<bool> DatabaseFileValidator::validate(QString path)
{
    return settle(QtConcurrent::run(engine::longWorkPool(), &DatabaseFileValidator::validateNow, std::move(path)));
}

std::optional<DatabaseSchema::Layout> DatabaseFileValidator::layoutNow(const QString &path)
{
    const std::optional<Contents> found = contentsNow(path);
    if (!found)
        return std::nullopt;
    return found->layout;
}

QCoro::Task<std::optional<DatabaseSchema::Layout>> DatabaseFileValidator::layout(QString path)
{
    return settle(QtConcurrent::run(engine::longWorkPool(), &DatabaseFileValidator::layoutNow, std::move(path)));
}

DatabaseFileValidator::DeepCheck
DatabaseFileValidator::checkDeeplyNow(const QString &path, const std::shared_ptr<engine::YieldingReaders> &readers,
                                      const Hold &hold)
{
    // Read-only: this connection never takes a lock a write of the database could be kept waiting for, only the
    // SHARED lock of its reads, which it gives up as soon as a write waits (see engine::YieldingReaders).
    ValidatorConnection own(path, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=5000"));
    QSqlDatabase &connection = own.connection();
    if (!connection.isOpen()) {
        qWarning("[DatabaseHelper] The deep check cannot open the file: %s",
                 qUtf8Printable(connection.lastError().text()));
        return DeepCheck::unfinished;
    }
    // Enrolled before its first read, and gone before the connection closes.
    const std::unique_ptr<engine::YieldingReaders::Reader> reader = engine::YieldingReaders::enrol(readers, connection);
    DeepCheck outcome = DeepCheck::unfinished;
    QStringList faults;
    QString failure;
    {
        // One read transaction: its first statement takes the read lock (and fails here on a file that is no
        // database), which the check keeps until it has read every page.
        QSqlQuery query(connection);
        query.setForwardOnly(true);
        if (!query.exec(QStringLiteral("BEGIN")) || !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) ||
            !query.next()) {
            failure = query.lastError().text();
            outcome = failureOf(query.lastError());
        } else {
            query.finish();
            if (hold)
                hold(*reader);
            if (!reader->askedToYield())
                outcome = quickCheckOn(connection, &faults, &failure);
        }
        query.exec(QStringLiteral("ROLLBACK"));
    }
    // Whatever a check cut short by a write said (SQLite may report pages it had not come to yet), it is run again.
    if (reader->askedToYield())
        return DeepCheck::yielded;
    for (const QString &fault : std::as_const(faults))
        qWarning("[DatabaseHelper] quick_check: %s", qUtf8Printable(fault));
    if (outcome == DeepCheck::unfinished)
        qWarning("[DatabaseHelper] quick_check did not finish: %s", qUtf8Printable(failure));
    return outcome;
}

QCoro::Task<DatabaseFileValidator::DeepCheck>
DatabaseFileValidator::checkDeeply(QString path, std::shared_ptr<engine::YieldingReaders> readers, Hold hold)
{
    return settle(QtConcurrent::run(engine::longWorkPool(),
                                    [path = std::move(path), readers = std::move(readers), hold = std::move(hold)] {
                                        return checkDeeplyNow(path, readers, hold);
                                    }));
}

void DatabaseFileValidator::checkLightly(const QString &path, engine::SqlExecutor &sql)
{
    // A file that cannot be read now says nothing of its bytes: that is trouble to report, never damage. Anything but
    // a regular file is no database, and is never waited on.
    const engine::RegularFile file(QFile::encodeName(path));
    if (file.status() == engine::RegularFile::Status::cannotOpen ||
        file.status() == engine::RegularFile::Status::cannotRead)
        FileSystemError::raise(QStringLiteral("Cannot read the database file"), path, file.error());
    QByteArray header;
    if (file.isOpen()) {
        header.resize(kHeaderLength);
        const ssize_t read = ::read(file.descriptor(), header.data(), header.size());
        if (read < 0)
            FileSystemError::raise(QStringLiteral("Cannot read the database file"), path, errno);
        header.truncate(read);
    }
    const bool whole = header.startsWith(kHeader) && holdsEveryPage(path, header, file.size()) && tableEndsRead(sql);
    if (!whole)
        throw engine::DatabaseError(QStringLiteral("not a readable database"), kSqliteNotADatabase);
    if (DatabaseSchema::layoutOf(sql) == DatabaseSchema::Layout::foreign)
        throw engine::DatabaseError(QStringLiteral("it holds the tables of another program"), kSqliteNotADatabase);
}

std::optional<DatabaseFileValidator::Contents> DatabaseFileValidator::contentsNow(const QString &path)
{
    return inspect(path, true);
}

QCoro::Task<std::optional<DatabaseFileValidator::Contents>> DatabaseFileValidator::contents(QString path)
{
    return settle(QtConcurrent::run(engine::longWorkPool(), &DatabaseFileValidator::contentsNow, std::move(path)));
}

bool DatabaseFileValidator::holdsEveryPage(const QString &path, const QByteArray &header, qint64 size)
{
    for (const QString &companion : DurableFiles::companions(path)) {
        // A journal left by an interrupted write puts the file right when it opens; until then its length says
        // nothing.
        if (QFileInfo::exists(companion))
            return true;
    }
    if (header.size() < kHeaderLength)
        return false;
    const quint32 pageSize = bigEndian(header, 16, 2) == 1 ? 65536 : bigEndian(header, 16, 2);
    const quint32 pages = bigEndian(header, 28, 4);
    const bool countKept = pages != 0 && bigEndian(header, 24, 4) == bigEndian(header, 92, 4);
    return !countKept || size >= qint64(pageSize) * pages;
}

bool DatabaseFileValidator::tableEndsRead(engine::SqlExecutor &sql)
{
    try {
        readTableEnds(sql);
        return true;
    } catch (const engine::DatabaseError &error) {
        // A lock held elsewhere, a full drive or a failed read is no sign of damage: it goes up as it is.
        if (DatabaseUnavailable::faultOf(error) != DatabaseFault::damaged)
            throw;
        qWarning("[DatabaseHelper] A table of the database does not read: %s", error.what());
        return false;
    }
}

void DatabaseFileValidator::readTableEnds(engine::SqlExecutor &sql)
{
    const engine::Rows tables = sql.rawQuery(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    for (const engine::Row &table : tables) {
        // The name comes from the file: quoted as a name, it cannot change the statement.
        const QString name = quotedName(table.value(QStringLiteral("name")).toString());
        sql.rawQuery(QStringLiteral("SELECT * FROM %1 LIMIT 1").arg(name));
        try {
            sql.rawQuery(QStringLiteral("SELECT * FROM %1 ORDER BY rowid DESC LIMIT 1").arg(name));
        } catch (const engine::DatabaseError &error) {
            // A table without row ids has no such order; its first row was read.
            if (!error.message().contains(QLatin1String("no such column")))
                throw;
        }
    }
}

} // namespace quorvel::app
