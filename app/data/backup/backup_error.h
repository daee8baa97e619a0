#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel::app {

// A failed backup, restore or import step. The text is what the user is shown after "Failed to import backup: ";
// the kind tells callers and tests what went wrong without reading the text.
class BackupError : public std::runtime_error {
public:
    enum class Kind {
        InvalidArgument, // a blank password
        Format,          // bytes that are not a backup container
        OutOfRange,      // a container whose length bytes point past its end
        Authentication,  // a wrong password or a changed container
        State,           // the operation cannot run as things are (no password, not a database)
        NotRegularFile,  // a named pipe, socket, device or folder where a file was asked for
    };

    BackupError(Kind kind, const QString &message) : std::runtime_error(message.toStdString()), m_kind(kind) {}

    Kind kind() const { return m_kind; }
    QString message() const { return QString::fromStdString(what()); }

private:
    Kind m_kind;
};

} // namespace quorvel::app
