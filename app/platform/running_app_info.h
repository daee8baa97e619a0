#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace quorvel::app {

// One application with a window on the desktop, as the host lists it.
struct RunningAppInfo {
    QString name;                   // what the desktop calls it
    QString bundleId;               // what identifies it: the full path of its program
    std::optional<QByteArray> icon; // PNG bytes

    bool operator==(const RunningAppInfo &) const = default;
};

} // namespace quorvel::app
