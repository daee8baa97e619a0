#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel::app {

// The folder is there, but nothing on this desktop opened it: no file manager is installed or set as the default
// for folders.
class NoFileManagerError : public std::runtime_error {
public:
    explicit NoFileManagerError(const QString &folder)
        : std::runtime_error("no file manager opened " + folder.toStdString()), m_folder(folder)
    {
    }
    QString folder() const { return m_folder; }

private:
    QString m_folder;
};

} // namespace quorvel::app
