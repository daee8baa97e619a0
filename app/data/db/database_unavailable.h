#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace quorvel::app {

// Why the register's file cannot be used. Only `damaged` says anything of the file itself: the database library
// reads it as no database, or as a database with faults. Everything else is trouble around a good file (another
// program holds it, its drive is full or read-only, a read failed that may pass), which leaves the file as it is.
enum class DatabaseFault {
    damaged,
    // Another program, or another copy of this one, holds the file's lock.
    busy,
    // Another copy of Quorvel works on this data folder.
    anotherCopy,
    full,
    readOnly,
    // The system does not let this program open, read or write the file or its folder.
    noAccess,
    // A read or write of the drive failed.
    io,
    outOfMemory,
    // The schema's upgrade failed for another reason, and was rolled back.
    upgradeFailed,
    // The data folder's lock cannot be made: the folder may not be written (place() is the folder).
    folderNotWritable,
    // What stands at the lock's name is not a regular file this user can open (place() is the lock file).
    lockNotUsable,
    // A symbolic link on the way to the file points where nothing can be reached now: a drive not mounted, a share
    // away (place() is where it points). The link is left as it is.
    unreachable,
    // The file is missing or damaged, and a backup that may replace it is encrypted with a password that cannot be
    // read now (the keyring is locked or not running): no empty register is made while it remains unread.
    backupsLocked,
    // The same, after the password typed for that start did not open the backup.
    backupPasswordWrong,
    // The file is missing or damaged, and the backup folder the user chose cannot be reached now (its drive is not
    // connected, place() is the folder): no empty register is made, and no older backup taken from elsewhere.
    backupFolderUnreachable,
    // Where the file belongs lies something that is not a regular file (a folder, a named pipe, a socket, a device),
    // which the start will not touch.
    notAFile,
    // Anything else: the file did not open as our database.
    other,
};

// The register cannot be opened now, and its file was left as it was: what the start tells the user in place of
// starting on an empty or older register.
class DatabaseUnavailable : public std::runtime_error {
public:
    DatabaseUnavailable(DatabaseFault fault, QString path, QString detail, qint64 bytesToFree = 0,
                        bool journalLeft = false);
    // The same, with the room to free measured on the file's drive when the fault is a full one (roomWanted, from
    // what the open wants to add to the file when that is known), and whether a journal was left beside the file.
    static DatabaseUnavailable measured(DatabaseFault fault, const QString &path, const QString &detail,
                                        qint64 roomToFill = -1, bool journalLeft = false);
    // The same for an error of the open (engine::DatabaseError, which says what its open wants to add to the file and
    // whether it left a journal), under the fault given.
    static DatabaseUnavailable measured(DatabaseFault fault, const QString &path, const std::exception &error);
    // The same, about a place other than the file itself (a folder, the lock file, a link's target).
    static DatabaseUnavailable at(DatabaseFault fault, const QString &path, const QString &place,
                                  const QString &detail);

    DatabaseFault fault() const { return m_fault; }
    // The database file.
    QString path() const { return m_path; }
    // What the database library or the system said.
    QString detail() const { return m_detail; }
    // The folder, lock file or link target the trouble is about, for the faults that name one; empty otherwise.
    QString place() const { return m_place; }
    // For a full drive: how much room the start wants freed beside what is free now; kRoomNotKnown when that cannot
    // be told (not measured, or more than the drive can give beside the database).
    qint64 bytesToFree() const { return m_bytesToFree; }
    static constexpr qint64 kRoomNotKnown = -1;
    // The open that failed had begun to write, and the file could not be checked afterwards to be as it was: a
    // journal beside it holds what undoes the change, and must stay with it. False: the file is as it was.
    bool journalLeft() const { return m_journalLeft; }
    // The journal that must stay beside the file.
    QString journalPath() const { return m_path + QStringLiteral("-journal"); }

    // What an error of the database layer (engine::DatabaseError, by its SQLite code) or of the system says of the
    // file: `damaged` only for SQLite's "corrupt" and "not a database" (with their texts, for a driver that gives no
    // code); `upgradeFailed` for an upgrade that failed otherwise; `other` for an error that says nothing of either.
    static DatabaseFault faultOf(const std::exception &error);
    // The same for a system call's error number.
    static DatabaseFault faultOfErrorNumber(int code);
    // The room a start on the file at `path` wants freed on its drive: what its open wants to add to the file
    // (`roomToFill`, measured on the file) and a fifth of that beside, less what is free there now; at least 1 MB.
    // kRoomNotKnown when `roomToFill` is not known (-1), and when freeing everything the drive holds beside the
    // database would not make that much room: no figure is named that cannot be met.
    static qint64 roomWanted(const QString &path, qint64 roomToFill = -1);

private:
    DatabaseFault m_fault;
    QString m_path;
    QString m_detail;
    qint64 m_bytesToFree;
    QString m_place;
    bool m_journalLeft;
};

} // namespace quorvel::app
