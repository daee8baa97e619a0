#include "app/data/db/database_unavailable.h"

#include "app/data/storage/file_system_error.h"
#include "app/data/storage/no_space.h"
#include "engine/db/database_error.h"

#include <QFileInfo>
#include <QStorageInfo>

#include <algorithm>

#include <cerrno>

namespace quorvel::app {

namespace {

// SQLite's primary result codes.
constexpr int kSqlitePermission = 3;
constexpr int kSqliteBusy = 5;
constexpr int kSqliteLocked = 6;
constexpr int kSqliteNoMemory = 7;
constexpr int kSqliteReadOnly = 8;
constexpr int kSqliteIoError = 10;
constexpr int kSqliteCorrupt = 11;
constexpr int kSqliteFull = 13;
constexpr int kSqliteCannotOpen = 14;
constexpr int kSqliteProtocol = 15;
constexpr int kSqliteAuthorization = 23;
constexpr int kSqliteNotADatabase = 26;

constexpr qint64 kMegabyte = 1000 * 1000;

DatabaseFault faultOfSqliteCode(int primary)
{
    switch (primary) {
    case kSqliteCorrupt:
    case kSqliteNotADatabase:
        return DatabaseFault::damaged;
    case kSqliteBusy:
    case kSqliteLocked:
    case kSqliteProtocol:
        return DatabaseFault::busy;
    case kSqliteNoMemory:
        return DatabaseFault::outOfMemory;
    case kSqliteReadOnly:
        return DatabaseFault::readOnly;
    case kSqliteIoError:
        return DatabaseFault::io;
    case kSqliteFull:
        return DatabaseFault::full;
    case kSqlitePermission:
    case kSqliteCannotOpen:
    case kSqliteAuthorization:
        return DatabaseFault::noAccess;
    default:
        return DatabaseFault::other;
    }
}

// SQLite's own words, for an error that came without its code.
DatabaseFault faultOfText(const QString &text)
{
    if (text.contains(QLatin1String("malformed")) || text.contains(QLatin1String("not a database")))
        return DatabaseFault::damaged;
    if (text.contains(QLatin1String("database is locked")) || text.contains(QLatin1String("database table is locked")))
        return DatabaseFault::busy;
    if (NoSpace::isInText(text))
        return DatabaseFault::full;
    if (text.contains(QLatin1String("readonly database")) ||
        text.contains(QLatin1String("Read-only file system"), Qt::CaseInsensitive))
        return DatabaseFault::readOnly;
    if (text.contains(QLatin1String("disk I/O error")))
        return DatabaseFault::io;
    return DatabaseFault::other;
}

} // namespace

DatabaseUnavailable::DatabaseUnavailable(DatabaseFault fault, QString path, QString detail, qint64 bytesToFree,
                                         bool journalLeft)
    : std::runtime_error(detail.toStdString()), m_fault(fault), m_path(std::move(path)), m_detail(std::move(detail)),
      m_bytesToFree(bytesToFree), m_journalLeft(journalLeft)
{
}

DatabaseUnavailable DatabaseUnavailable::measured(DatabaseFault fault, const QString &path, const QString &detail,
                                                  qint64 roomToFill, bool journalLeft)
{
    return DatabaseUnavailable(fault, path, detail, fault == DatabaseFault::full ? roomWanted(path, roomToFill) : 0,
                               journalLeft);
}

DatabaseUnavailable DatabaseUnavailable::measured(DatabaseFault fault, const QString &path, const std::exception &error)
{
    if (const auto *unavailable = dynamic_cast<const DatabaseUnavailable *>(&error))
        return *unavailable;
    const auto *database = dynamic_cast<const engine::DatabaseError *>(&error);
    return measured(fault, path, QString::fromUtf8(error.what()), database ? database->roomToFill() : -1,
                    database && database->journalLeft());
}

DatabaseUnavailable DatabaseUnavailable::at(DatabaseFault fault, const QString &path, const QString &place,
                                            const QString &detail)
{
    DatabaseUnavailable trouble(fault, path, detail);
    trouble.m_place = place;
    return trouble;
}

DatabaseFault DatabaseUnavailable::faultOf(const std::exception &error)
{
    if (const auto *unavailable = dynamic_cast<const DatabaseUnavailable *>(&error))
        return unavailable->fault();
    if (const auto *database = dynamic_cast<const engine::DatabaseError *>(&error)) {
        // SQLite names a journal it could not make, or a write that failed, without saying why: the system's error
        // number tells a drive that turned read-only or full from one the user may not write on.
        const int primary = database->primaryCode();
        if ((primary == kSqliteCannotOpen || primary == kSqliteIoError) &&
            (database->systemError() == EROFS || NoSpace::isErrorNumber(database->systemError())))
            return faultOfErrorNumber(database->systemError());
        // Often the number is that of a later step (SQLite, refused a journal on a drive that turned read-only,
        // tries again for reading and ends with "no such file"): what the file's place showed as the write failed.
        switch (database->writeTrouble()) {
        case engine::WriteTrouble::readOnlyDrive:
        case engine::WriteTrouble::readOnlyFile:
            return DatabaseFault::readOnly;
        case engine::WriteTrouble::folderNotWritable:
            return DatabaseFault::noAccess;
        case engine::WriteTrouble::fullDrive:
            return DatabaseFault::full;
        case engine::WriteTrouble::none:
            break;
        }
        const DatabaseFault fault =
            database->code() != 0 ? faultOfSqliteCode(database->primaryCode()) : faultOfText(database->message());
        if (fault == DatabaseFault::other && dynamic_cast<const engine::DatabaseUpgradeError *>(&error))
            return DatabaseFault::upgradeFailed;
        return fault;
    }
    if (const auto *files = dynamic_cast<const FileSystemError *>(&error)) {
        if (files->osErrorCode() > 0)
            return faultOfErrorNumber(files->osErrorCode());
    }
    return faultOfText(QString::fromUtf8(error.what()));
}

DatabaseFault DatabaseUnavailable::faultOfErrorNumber(int code)
{
    if (NoSpace::isErrorNumber(code))
        return DatabaseFault::full;
    switch (code) {
    case EROFS:
        return DatabaseFault::readOnly;
    case EACCES:
    case EPERM:
        return DatabaseFault::noAccess;
    case ENOMEM:
        return DatabaseFault::outOfMemory;
    case EAGAIN:
    case EBUSY:
        return DatabaseFault::busy;
    default:
        return DatabaseFault::io;
    }
}

qint64 DatabaseUnavailable::roomWanted(const QString &path, qint64 roomToFill)
{
    if (roomToFill < 0)
        return kRoomNotKnown;
    const QFileInfo file(path);
    const qint64 wanted = roomToFill + roomToFill / 5;
    const QStorageInfo drive(file.absolutePath());
    if (!drive.isValid())
        return std::max(kMegabyte, wanted);
    const qint64 free = std::max<qint64>(drive.bytesAvailable(), 0);
    const qint64 toFree = std::max(kMegabyte, wanted - free);
    // Everything on the drive but the database itself is the most the user can free.
    const qint64 freeable = drive.bytesTotal() - std::max<qint64>(drive.bytesFree(), 0) - file.size();
    return toFree <= freeable ? toFree : kRoomNotKnown;
}

} // namespace quorvel::app
