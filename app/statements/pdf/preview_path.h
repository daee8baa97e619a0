#pragma once

#include <QString>

#include <optional>

namespace quorvel::app {

// An order's preview picture is "prev.png" in its work folder; the statement shows it, the orders screen writes it.
inline const QString kPreviewFileName = QStringLiteral("prev.png");

// A path on a mounted volume that holds the user's home ("/Volumes/<disk>/Users/...") becomes the path from
// "/Users/" on; every other path is returned unchanged.
QString normalizePath(const QString &path);

// The preview picture of a work folder: normalizePath(folder + "/prev.png"); none for an empty folder.
std::optional<QString> previewPath(const QString &workFolder);

} // namespace quorvel::app
