#pragma once

#include <QString>

#include <memory>

class QTemporaryDir;

namespace quorvel::app {

// A new folder in the system's temporary folder, readable by the user alone (mode 0700), that holds a plain copy
// of the database while a backup is encrypted or decrypted. It is deleted with everything in it when the object
// goes, on every path; a folder left behind by a killed process is deleted by removeStale() at the next start.
class PrivateTempFolder {
public:
    static inline const QString kBackupPrefix = QStringLiteral("quorvel_db_backup_");
    static inline const QString kRestorePrefix = QStringLiteral("quorvel_db_restore_");

    // Throws BackupError when the folder cannot be created.
    explicit PrivateTempFolder(const QString &prefix);
    ~PrivateTempFolder();
    PrivateTempFolder(const PrivateTempFolder &) = delete;
    PrivateTempFolder &operator=(const PrivateTempFolder &) = delete;

    QString path() const;
    QString filePath(const QString &name) const;

    // Deletes this user's folders of both prefixes in the system's temporary folder; the number deleted.
    static int removeStale();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace quorvel::app
