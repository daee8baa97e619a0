#pragma once

#include <QFuture>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::app {

// The orders screen's caches of its cards' pictures, shared by every thumbnail and the magnifier: the lookups of
// each order's copy beside the database, and the picture sizes measured by path. The lookups are emptied when the
// list starts over (another client, a navigation request, a duplication); measured sizes stay for as long as the
// screen. The pictures themselves are decoded through ThumbnailDecodeQueue, which shares a decode under way.
class OrderImageCache {
public:
    // The size first measured for the path; none before.
    std::optional<QSize> imageSize(const QString &path) const;
    // Keeps the full size of a successfully decoded picture, unless one is kept for the path already.
    void rememberImageSize(const QString &path, QSize size);

    // The file at the path was written anew: its measured size goes, and a decode of it under way is not shared
    // with later reads. True when a size was dropped.
    bool evictImage(const QString &path);

    // The order's copy path, looked up by `lookup` on the first ask.
    QFuture<QString> thumbnailPath(qint64 orderId, const std::function<QFuture<QString>()> &lookup);

    // Empties the copy-path lookups; the measured sizes stay.
    void clear();

private:
    QHash<qint64, QFuture<QString>> m_thumbnailPaths;
    QHash<QString, QSize> m_imageSizes;
};

} // namespace quorvel::app
