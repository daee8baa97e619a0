#pragma once

#include <QDateTime>
#include <QFileInfo>
#include <QString>

#include <optional>

namespace quorvel::app {

// The names of backup files and their order. A backup is "Quorvel_DB_backup_" (or the older
// "app_database_backup_"), a local-time stamp, and ".db" (a plain database) or ".db.enc" (an encrypted container).
class BackupFiles {
public:
    static inline const QString kPrefix = QStringLiteral("Quorvel_DB_backup_");
    static inline const QString kLegacyPrefix = QStringLiteral("app_database_backup_");
    static inline const QString kPlainExtension = QStringLiteral(".db");
    static inline const QString kEncryptedExtension = QStringLiteral(".db.enc");
    static constexpr int kKept = 5;

    // "yyyyMMdd" for the daily backup, "yyyyMMdd_HHmmss" for one on demand; ".db.enc" when encrypted.
    static QString backupFileName(const QDateTime &now, bool onDemand, bool encrypted);
    // Either prefix and either extension, compared case-sensitively.
    static bool isBackupName(const QString &name);
    static bool isLegacyName(const QString &name);
    // True when the path, lower-cased, ends with ".db.enc".
    static bool isEncryptedBackupPath(const QString &path);
    // The stamp of a backup's name read strictly as "yyyyMMdd", "yyyyMMdd_HHmmss", "yyyy-MM-dd" or "dd-MM-yyyy"
    // (the first that fits), as local time; absent for another name or a stamp that none of them reads.
    static std::optional<QDateTime> parseBackupDateFromFile(const QString &fileName);
    // Whether the name's stamp carries a time of day ("yyyyMMdd_HHmmss"); the other forms name a day only.
    static bool nameCarriesTime(const QString &fileName);

    // The backup files directly in the folder (links followed); none when it does not exist.
    static QFileInfoList listFolder(const QString &folder);
    // Nothing (0) when a folder this user may list stands at the path; else the system's error number for what
    // stands there instead (ENOENT for nothing, ENOTDIR for a file). A few calls of the system, no listing.
    static int folderError(const QString &folder);
    // Newest first by the date in the name; names without a date after the dated ones, and the older prefix's
    // names after all current ones, being older than any of them. Equal dates: the name sorting higher first.
    static void sortNewestFirst(QFileInfoList &files);
    // The files to delete so that kKept remain, the newest ones; the file just written always stays.
    static QFileInfoList retentionVictims(QFileInfoList files, const QString &justWritten);
};

} // namespace quorvel::app
