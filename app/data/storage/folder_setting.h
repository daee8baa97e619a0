#pragma once

#include <QString>

#include <optional>

namespace quorvel::app {

// A folder the user chose, as a setting or preference stores it (the orders root, the backup folder). Only an
// absolute path names a folder: a relative one would be resolved against whatever folder the process happened to be
// started in, so it counts as not set and the setting's own fallback applies.
class FolderSetting {
public:
    // The stored value when it is absent, empty or an absolute path; absent (with a warning naming `key`) for any
    // other text.
    static std::optional<QString> usable(const std::optional<QString> &stored, const QString &key);
    // A path that starts at the root of the file system; a Qt resource path (":/...") is none.
    static bool isAbsolute(const QString &path);
};

} // namespace quorvel::app
