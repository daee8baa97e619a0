#pragma once

#include <QString>

#include <optional>

namespace quorvel::host {

// The command the desktop runs for this program when the user signs in.
class LaunchAtLogin {
public:
    virtual ~LaunchAtLogin() = default;

    // The stored command line; nothing when there is none or it cannot be read.
    virtual std::optional<QString> command() const = 0;
    // Stores the command line; false when it could not be stored.
    virtual bool setCommand(const QString &command) = 0;
    // Removes the entry; true when no entry is left afterwards (also when there was none).
    virtual bool remove() = 0;
};

} // namespace quorvel::host
