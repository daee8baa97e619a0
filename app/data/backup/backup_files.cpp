#include "app/data/backup/backup_files.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {

// A stamp that the pattern reads and writes back unchanged: the whole text matched an existing date and time.
std::optional<QDateTime> readStrictly(const QString &stamp, const QString &pattern, bool withTime)
{
    QDateTime value;
    if (withTime) {
        value = QDateTime::fromString(stamp, pattern);
    } else {
        const QDate date = QDate::fromString(stamp, pattern);
        if (date.isValid())
            value = QDateTime(date, QTime(0, 0));
    }
    if (!value.isValid() || value.toString(pattern) != stamp)
        return std::nullopt;
    return value;
}

const QString kStampWithTime = QStringLiteral("yyyyMMdd_HHmmss");

// The text between a backup name's prefix and its extension; empty for another name.
QString stampOf(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    const QString prefix = name.startsWith(BackupFiles::kPrefix)         ? BackupFiles::kPrefix
                           : name.startsWith(BackupFiles::kLegacyPrefix) ? BackupFiles::kLegacyPrefix
                                                                         : QString();
    if (prefix.isEmpty())
        return QString();
    const qsizetype extension =
        name.endsWith(BackupFiles::kEncryptedExtension) ? BackupFiles::kEncryptedExtension.size() : 3;
    if (name.size() - prefix.size() <= extension)
        return QString();
    return name.mid(prefix.size(), name.size() - prefix.size() - extension);
}

struct SortKey {
    bool legacy;
    qint64 time;
    QString name;
};

SortKey sortKey(const QFileInfo &file)
{
    const std::optional<QDateTime> date = BackupFiles::parseBackupDateFromFile(file.fileName());
    return {BackupFiles::isLegacyName(file.fileName()), date ? date->toMSecsSinceEpoch() : 0, file.fileName()};
}

} // namespace

QString BackupFiles::backupFileName(const QDateTime &now, bool onDemand, bool encrypted)
{
    const QString stamp = now.toLocalTime().toString(onDemand ? kStampWithTime : QStringLiteral("yyyyMMdd"));
    return kPrefix + stamp + (encrypted ? kEncryptedExtension : kPlainExtension);
}

bool BackupFiles::isLegacyName(const QString &name)
{
    return name.startsWith(kLegacyPrefix);
}

bool BackupFiles::isBackupName(const QString &name)
{
    return (name.startsWith(kPrefix) || name.startsWith(kLegacyPrefix)) &&
           (name.endsWith(kPlainExtension) || name.endsWith(kEncryptedExtension));
}

bool BackupFiles::isEncryptedBackupPath(const QString &path)
{
    return path.toLower().endsWith(kEncryptedExtension);
}

std::optional<QDateTime> BackupFiles::parseBackupDateFromFile(const QString &fileName)
{
    const QString stamp = stampOf(fileName);
    if (stamp.isEmpty())
        return std::nullopt;
    if (auto date = readStrictly(stamp, QStringLiteral("yyyyMMdd"), false))
        return date;
    if (auto date = readStrictly(stamp, kStampWithTime, true))
        return date;
    if (auto date = readStrictly(stamp, QStringLiteral("yyyy-MM-dd"), false))
        return date;
    return readStrictly(stamp, QStringLiteral("dd-MM-yyyy"), false);
}

bool BackupFiles::nameCarriesTime(const QString &fileName)
{
    const QString stamp = stampOf(fileName);
    return !stamp.isEmpty() && readStrictly(stamp, kStampWithTime, true).has_value();
}

QFileInfoList BackupFiles::listFolder(const QString &folder)
{
    QFileInfoList found;
    const QDir dir(folder);
    if (folder.isEmpty() || !dir.exists())
        return found;
    for (const QFileInfo &entry : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort)) {
        if (isBackupName(entry.fileName()))
            found.append(entry);
    }
    return found;
}

int BackupFiles::folderError(const QString &folder)
{
    const QByteArray path = QFile::encodeName(folder);
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return errno;
    if (!S_ISDIR(status.st_mode))
        return ENOTDIR;
    return ::access(path.constData(), R_OK | X_OK) == 0 ? 0 : errno;
}

void BackupFiles::sortNewestFirst(QFileInfoList &files)
{
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo &left, const QFileInfo &right) {
        const SortKey a = sortKey(left);
        const SortKey b = sortKey(right);
        if (a.legacy != b.legacy)
            return !a.legacy;
        if (a.time != b.time)
            return a.time > b.time;
        return a.name > b.name;
    });
}

QFileInfoList BackupFiles::retentionVictims(QFileInfoList files, const QString &justWritten)
{
    sortNewestFirst(files);
    const QString written = QFileInfo(justWritten).absoluteFilePath();
    int kept = 0;
    for (const QFileInfo &file : std::as_const(files))
        kept += file.absoluteFilePath() == written ? 1 : 0;
    QFileInfoList victims;
    for (const QFileInfo &file : std::as_const(files)) {
        if (file.absoluteFilePath() == written)
            continue;
        if (kept < kKept)
            ++kept;
        else
            victims.append(file);
    }
    return victims;
}

} // namespace quorvel::app
