#pragma once

#include "app/data/backup/database_recovery_info.h"
#include "app/data/backup/private_temp_folder.h"

#include <QDateTime>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::app {

class BackupService;
class DatabaseHelper;

// The check of the database file at start: a missing or damaged file is replaced by the newest backup that reads
// as a good database (an encrypted one with the stored password), or left for an empty database to be made.
class DatabaseRestorer {
public:
    // A decrypted backup, in a private temporary folder that goes with this object.
    struct DecryptedBackup {
        std::unique_ptr<PrivateTempFolder> folder;
        QString file;
    };
    static inline const QString kRestoredName = QStringLiteral("restored_database.db");

    DatabaseRestorer(DatabaseHelper &helper, BackupService &backups);

    // Absent when the database file is there and reads as a good database; otherwise what was done about it.
    QCoro::Task<std::optional<DatabaseRecoveryInfo>> ensureDatabaseIntegrity();

    // The backup's date, or absent when no candidate could be used.
    QCoro::Task<std::optional<QDateTime>> restoreFromLatestBackup(QString databasePath);
    // The candidates of the search folders, newest first.
    QCoro::Task<QFileInfoList> listBackupFiles(QString databasePath);
    QStringList backupSearchDirectories(const QString &databasePath) const;

    // Moves the damaged file, and the journal files beside it, to "<path>.corrupt_yyyyMMdd_HHmmss". False when
    // the file stays where it is.
    static bool archiveCorruptedDatabase(const QString &databasePath, const QDateTime &now);
    // Decrypts the container into "restored_database.db" of a new private temporary folder; throws on failure,
    // creating no folder when the decryption fails.
    static QCoro::Task<DecryptedBackup> decryptBackupToTempFile(QString file, QString password);
    // Puts a copy of the backup in place of the database file whole, with no stale journal beside it, and lets
    // the helper's connection go so the next use opens the new file.
    QCoro::Task<> replaceWithBackup(QString databasePath, QString backupPath);

private:
    QCoro::Task<bool> tryCandidate(QString databasePath, QFileInfo candidate, std::optional<QString> password);

    DatabaseHelper &m_helper;
    BackupService &m_backups;
};

} // namespace quorvel::app
