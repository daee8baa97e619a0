#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace quorvel::app {

// What the check at start did to a missing or damaged database: put a backup in place (with the
// backup's date) or started an empty one.
struct DatabaseRecoveryInfo {
    bool restored = false;
    std::optional<QDateTime> backupDate;
    // Where the damaged file was set aside (its ".corrupt_" name), when there was one.
    std::optional<QString> setAsideAs;
};

} // namespace quorvel::app
