#pragma once

#include "app/data/storage/file_system_error.h"

namespace quorvel::app {

// A name that makes no folder name (PathGuard::makesFolderName): only dots or blanks, or a device name. It keeps the
// name as given, so that a screen can say in the user's language which name it was.
class FolderNameError : public FileSystemError {
public:
    FolderNameError(const QString &what, const QString &name)
        : FileSystemError(QStringLiteral("Invalid folder name for %1: \"%2\"").arg(what, name)), m_name(name)
    {
    }

    QString name() const { return m_name; }

private:
    QString m_name;
};

} // namespace quorvel::app
