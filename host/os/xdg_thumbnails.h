#pragma once

#include <QImage>
#include <QString>

#include <optional>

namespace quorvel::host {

// The desktop's own thumbnails of files: the thumbnail cache that file managers share and fill
// ($XDG_CACHE_HOME/thumbnails). Only a thumbnail made from the file as it is now counts
// (its recorded modification time matches); a file without one has none here, never an icon instead.
class XdgThumbnails {
public:
    // The largest current thumbnail of the file, looking from the largest size down; none when the cache has none.
    // `size` is the size asked for: sizes well beyond it are not needed but are taken when they are all there is.
    static std::optional<QImage> thumbnailFor(const QString &path, int size);
    // Where the cache keeps a thumbnail of the file in the folder of one size ("large", "x-large", ...).
    static QString cachePath(const QString &path, const QString &sizeFolder);
};

} // namespace quorvel::host
