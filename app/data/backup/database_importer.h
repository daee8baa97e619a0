#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class BackupService;
class DatabaseHelper;

// Replaces the application's database with a file the user picked (a backup, plain or encrypted, or a copy of the
// database) and opens it again, keeping the replaced file as "<database>.bak". Only a whole database of ours, of this
// version or an older one, is taken; anything else is refused before the database is touched. At every moment the
// database path holds either the old file or the new one, whole.
class DatabaseImporter {
public:
    static inline const QString kBackupSuffix = QStringLiteral(".bak");

    DatabaseImporter(DatabaseHelper &helper, BackupService &backups);

    // Completes when the imported database is open; throws BackupError, FileSystemError or the database's error,
    // with the database left as it was (or put back from the ".bak" copy when the imported file does not open).
    QCoro::Task<> importDatabaseFromFile(QString file, std::optional<QString> password = std::nullopt);

    // Whether the file can be read as a file to import, without waiting on it: throws BackupError (NotRegularFile)
    // for a named pipe, socket, device or folder, and FileSystemError when it cannot be opened. On the thread pool.
    static QCoro::Task<> checkFile(QString file);

    // Copies the closed database file to its path followed by ".bak", replacing an older copy.
    static QCoro::Task<> backupDatabase(QString databasePath);

private:
    // By its name, or by its first bytes `head`.
    static bool isEncrypted(const QString &file, const QByteArray &head);
    QCoro::Task<> putInPlace(QString source, QString databasePath);

    DatabaseHelper &m_helper;
    BackupService &m_backups;
};

} // namespace quorvel::app
