#pragma once

#include "app/data/backup/database_file_validator.h"
#include "app/data/backup/database_recovery_info.h"
#include "app/data/backup/private_temp_folder.h"
#include "app/data/db/data_folder_lock.h"
#include "app/data/db/database_unavailable.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class SqlExecutor;
}

namespace quorvel::app {

class BackupService;
class DatabaseHelper;

// The check of the database file at start: a missing or damaged file is replaced by the newest backup that reads
// as a good database (an encrypted one with the stored password), or left for an empty database to be made. A file
// that holds another program's tables, or that the database library reads as no database or as a damaged one, is
// set aside as it is, and our tables are never written into it. A file that cannot be used for another reason (a
// lock held elsewhere, a full or read-only drive, a failed read, an upgrade that did not finish) is not damaged: it
// stays as it is, and the check throws DatabaseUnavailable; so does a data folder whose lock cannot be taken, and a
// symbolic link to the file (or to a folder above it) whose target cannot be reached now, which is left as it is.
// A backup is used only when it is a regular file of the current user and holds our tables; one named for a later
// moment than now is tried after every other one. While a backup that comes before the one that would be used is
// encrypted and its password cannot be read (the keyring locked or not running), nothing is restored and no empty
// database follows: the damaged file goes back in its place and the check throws DatabaseUnavailable
// (backupsLocked), so that the start can ask for the keyring or the password. The same holds while the backup folder
// the user chose cannot be reached (its drive not connected): the file stays where it is, and the check throws
// DatabaseUnavailable (backupFolderUnreachable).
class DatabaseRestorer {
public:
    // A decrypted backup, in a private temporary folder that goes with this object.
    struct DecryptedBackup {
        std::unique_ptr<PrivateTempFolder> folder;
        QString file;
    };
    static inline const QString kRestoredName = QStringLiteral("restored_database.db");
    // The private copy of the candidate that everything after the ownership check reads.
    static inline const QString kCandidateName = QStringLiteral("candidate");

    DatabaseRestorer(DatabaseHelper &helper, BackupService &backups);

    // Absent when the database file is there and opens as our database; otherwise what was done about it. Leaves the
    // helper's connection open when the file was good or a backup was restored. The file's check is the light one,
    // which costs the same on every size of file; isOpenDatabaseDamaged reads the rest once the program is up.
    // First claims the data folder (DataFolderLock) for as long as this object lives, waiting kFolderClaimWait for
    // a copy that is ending. Throws DatabaseUnavailable when another copy holds the folder, the folder cannot be
    // claimed, the file is out of reach behind a link, or it cannot be used now; the file is then left as it was.
    QCoro::Task<std::optional<DatabaseRecoveryInfo>> ensureDatabaseIntegrity();

    static constexpr std::chrono::milliseconds kFolderClaimWait{10000};
    static constexpr std::chrono::milliseconds kFolderClaimPoll{100};
    void setFolderClaimWaitForTests(std::chrono::milliseconds wait) { m_folderClaimWait = wait; }
    // Lets the data folder's lock go, when the helper is pointed at another folder.
    void releaseDataFolder() { m_folderLock.reset(); }

    // How often the deep check starts again after it let go of the file for a write, and how long it waits first.
    static constexpr int kDeepCheckRuns = 10;
    static constexpr std::chrono::milliseconds kDeepCheckPause{1000};

    // The deep check of the open database, every page ("PRAGMA quick_check"), after the file was read once at idle
    // priority on a thread of its own, so that the check itself reads from memory. It reads on a connection of its
    // own (DatabaseFileValidator::checkDeeply), so no statement of the database waits for it: a write that comes
    // meanwhile makes it let go of the file, and it starts again once the database has done what was asked of it by
    // then and a pause has passed. True only when damage was found; a check that cannot finish for another reason
    // (or that gave way kDeepCheckRuns times) finds none.
    QCoro::Task<bool> isOpenDatabaseDamaged();
    // Tests hold the deep check while it holds the file's read lock.
    void setDeepCheckHoldForTests(DatabaseFileValidator::Hold hold) { m_deepCheckHold = std::move(hold); }
    // What the start does for a damaged file, for damage found later: the connection is closed, the file set aside
    // and the newest usable backup put in its place (or none, for an empty database to be made). Nothing may use
    // the database meanwhile. Throws DatabaseUnavailable, leaving the file where it is, when another program has it
    // open.
    QCoro::Task<DatabaseRecoveryInfo> restoreDamagedDatabase();

    // What was restored: the backup's date and file, or nothing restored when no candidate could be used. Throws
    // DatabaseUnavailable (backupsLocked, or backupPasswordWrong after a typed password) when an encrypted candidate
    // cannot be read now; nothing is then left in place of the database.
    QCoro::Task<DatabaseRecoveryInfo> restoreFromLatestBackup(QString databasePath);
    // A backup password the user typed because the keyring could not be read: used, in place of the keyring, by the
    // next restore only, and never stored.
    void setTypedBackupPassword(const QString &password) { m_typedPassword = password; }
    // The candidates of the search folders, newest first.
    QCoro::Task<QFileInfoList> listBackupFiles(QString databasePath);
    QStringList backupSearchDirectories(const QString &databasePath) const;

    // Moves the damaged file, and the journal files beside it, to "<path>.corrupt_yyyyMMdd_HHmmss", and gives that
    // name. Absent when the file stays where it is.
    static std::optional<QString> archiveCorruptedDatabase(const QString &databasePath, const QDateTime &now);
    // Decrypts the container into "restored_database.db" of a new private temporary folder; throws on failure,
    // creating no folder when the decryption fails.
    static QCoro::Task<DecryptedBackup> decryptBackupToTempFile(QString file, QString password);
    // Puts a copy of the backup in place of the database file whole, with no stale journal beside it, and lets
    // the helper's connection go so the next use opens the new file.
    QCoro::Task<> replaceWithBackup(QString databasePath, QString backupPath);

    // A backup named for a later moment than now (a clock set wrong, or a file planted to be taken first): a name
    // with a time of day is compared whole with now, a name with a day only with today's date.
    static bool isDatedAfterNow(const QFileInfo &candidate, const QDateTime &now);

    // Reads the whole file once, on a thread of idle priority of its own, so that a check after it reads from
    // memory; whatever fails here only leaves the file unread.
    static QCoro::Task<> readThrough(QString path);

private:
    // Why a file did not open.
    struct OpenFailure {
        DatabaseFault fault = DatabaseFault::other;
        QString detail;
        // What the open wanted to add to the file (-1: not known), and whether it left a journal beside it
        // (engine::DatabaseError).
        qint64 roomToFill = -1;
        bool journalLeft = false;
    };

    // Holds the data folder's lock, or throws DatabaseUnavailable: anotherCopy after waiting for it, and why at once
    // when nobody can hold it (the folder may not be written, something else stands at the lock's name).
    QCoro::Task<> claimDataFolder(QString databasePath);
    static DatabaseUnavailable unavailable(const QString &databasePath, const OpenFailure &failure);
    // Why the data folder's lock could not be taken, as the start tells it.
    static DatabaseUnavailable unclaimed(const QString &databasePath, DataFolderLock::Outcome outcome, int errorNumber,
                                         const QString &error);
    // Throws DatabaseUnavailable (unreachable) when a link on the way to the file leads nowhere now.
    static void throwWhenOutOfReach(const QString &databasePath);
    // Throws DatabaseUnavailable (backupFolderUnreachable) when the chosen backup folder is not a folder that can be
    // read now, or its drive does not answer within BackupService::kFolderCheckLimit.
    QCoro::Task<> throwWhenBackupFolderOutOfReach(QString databasePath);
    // The path through which the folder is read (the host's access to it, or the folder as stored).
    QCoro::Task<QString> accessPathOf(QString folder);
    // With the backup lock held: the damaged file set aside and the newest usable backup put in place.
    QCoro::Task<DatabaseRecoveryInfo> setAsideAndRestore(QString databasePath, bool exists);
    // Absent when the file, read lightly first, opens through the helper with our tables (or none yet, which the
    // open makes); otherwise why not.
    QCoro::Task<std::optional<OpenFailure>> openFailure(QString databasePath);
    // Opens the helper's connection (DatabaseHelper::ourDatabase, with `admit`); on a failure, the connection is
    // closed again and the failure given.
    QCoro::Task<std::optional<OpenFailure>> tryOpen(std::function<void(engine::SqlExecutor &)> admit);
    QCoro::Task<bool> opensWithOurTables();
    enum class Tried { placed, skipped, wrongPassword };
    QCoro::Task<Tried> tryCandidate(QString databasePath, QFileInfo candidate, std::optional<QString> password);
    static void discardRestoredCopy(const QString &databasePath);

    DatabaseHelper &m_helper;
    BackupService &m_backups;
    DatabaseFileValidator::Hold m_deepCheckHold;
    std::unique_ptr<DataFolderLock> m_folderLock;
    std::chrono::milliseconds m_folderClaimWait = kFolderClaimWait;
    std::optional<QString> m_typedPassword;
};

} // namespace quorvel::app
