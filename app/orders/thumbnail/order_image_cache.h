#pragma once

#include <QByteArray>
#include <QFuture>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

namespace quorvel::app {

// The orders screen's caches of its cards' pictures, shared by every thumbnail and the magnifier: the pending reads
// of picture files by path, the lookups of each order's copy beside the database, and the picture sizes measured
// by path. The reads and lookups are emptied when the list starts over (another client, a navigation request, a
// duplication); measured sizes stay for as long as the screen.
class OrderImageCache {
public:
    using Bytes = std::optional<QByteArray>;

    // The pending read of the file's bytes, started on the first ask, off the UI thread: none when the file is
    // missing or cannot be read.
    QFuture<Bytes> loadImageBytes(const QString &path);
    // Drops the file's pending read, so that the next ask reads it again.
    void forgetImageBytes(const QString &path);

    // The size first measured for the path; none before.
    std::optional<QSize> imageSize(const QString &path) const;
    // Keeps a successfully decoded picture's size, unless one is kept for the path already.
    void rememberImageSize(const QString &path, QSize size);

    // The file at the path was written anew: its pending read and its measured size go. True when something was
    // dropped.
    bool evictImage(const QString &path);

    // The order's copy path, looked up by `lookup` on the first ask.
    QFuture<QString> thumbnailPath(qint64 orderId, const std::function<QFuture<QString>()> &lookup);

    // Empties the pending reads and the copy-path lookups; the measured sizes stay.
    void clear();

private:
    QHash<QString, QFuture<Bytes>> m_imageBytes;
    QHash<qint64, QFuture<QString>> m_thumbnailPaths;
    QHash<QString, QSize> m_imageSizes;
};

} // namespace quorvel::app
