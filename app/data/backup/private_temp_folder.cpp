#include "app/data/backup/private_temp_folder.h"

#include "app/data/backup/backup_error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

namespace quorvel::app {

PrivateTempFolder::PrivateTempFolder(const QString &prefix)
    : m_dir(std::make_unique<QTemporaryDir>(QDir(QDir::tempPath()).filePath(prefix + QStringLiteral("XXXXXX"))))
{
    // mkdtemp already creates the folder for the owner alone; say so explicitly all the same.
    if (!m_dir->isValid() ||
        !QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
        throw BackupError(BackupError::Kind::State,
                          QStringLiteral("Cannot create a temporary folder: ") + m_dir->errorString());
}

PrivateTempFolder::~PrivateTempFolder() = default;

QString PrivateTempFolder::path() const
{
    return m_dir->path();
}

QString PrivateTempFolder::filePath(const QString &name) const
{
    return m_dir->filePath(name);
}

int PrivateTempFolder::removeStale()
{
    const QDir temp(QDir::tempPath());
    const QStringList patterns{kBackupPrefix + QLatin1Char('*'), kRestorePrefix + QLatin1Char('*')};
    int removed = 0;
    for (const QFileInfo &entry : temp.entryInfoList(patterns, QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks |
                                                                   QDir::Hidden | QDir::System)) {
        if (entry.ownerId() != ::getuid())
            continue;
        if (QDir(entry.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

} // namespace quorvel::app
