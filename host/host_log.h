#pragma once

#include <QString>

namespace quorvel::host {

// The host's diagnostic file "quorvel_tray.log" in the user's private temporary folder. Each call
// appends one whole message (the caller gives its prefix and line end); failures lose that message.
// A tray program runs for months: once the file has passed kMaxBytes, it is cut to its newest half
// (from a line start) before the next message goes in.
class HostLog {
public:
    static inline const QString kFileName = QStringLiteral("quorvel_tray.log");
    static constexpr qint64 kMaxBytes = 1024 * 1024;
    static void write(const QString &text);
};

} // namespace quorvel::host
