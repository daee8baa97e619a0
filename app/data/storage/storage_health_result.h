#pragma once

#include <QMetaType>
#include <QString>

#include <optional>

namespace quorvel::app {

// Whether the orders catalog folder can be written, as the last probe found it.
enum class StorageHealthState {
    error,       // any other failure
    ok,          // the probe file was written and deleted
    noDirectory, // no root folder, or a missing file or folder
    noAccess,    // access refused
    readOnly,    // the file system is read-only
    noSpace,     // the disk is full
    timeout,     // writing the probe file took too long
};

// What one probe found: the state, the catalog folder (on success) or the path an error names, and a description of
// the failure (absent on success).
struct StorageHealthResult {
    StorageHealthState state = StorageHealthState::error;
    std::optional<QString> path;
    std::optional<QString> message;
};

} // namespace quorvel::app

Q_DECLARE_METATYPE(quorvel::app::StorageHealthResult)
