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
    // The backup file that was put in place, and whether its name is dated after the moment it was restored (a
    // clock set back, or a backup made on a machine whose clock runs ahead).
    std::optional<QString> restoredFile;
    bool datedAfterNow = false;
};

} // namespace quorvel::app
