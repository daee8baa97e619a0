#pragma once

#include <QString>

namespace quorvel::host {

// The host's diagnostic file "quorvel_tray.log" in the user's private temporary folder. Each call
// appends one whole message (the caller gives its prefix and line end); failures lose that message.
class HostLog {
public:
    static inline const QString kFileName = QStringLiteral("quorvel_tray.log");
    static void write(const QString &text);
};

} // namespace quorvel::host
