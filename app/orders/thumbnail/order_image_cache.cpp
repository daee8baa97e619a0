#include "app/orders/thumbnail/order_image_cache.h"

#include "app/orders/thumbnail/thumbnail_decode_queue.h"

namespace quorvel::app {

std::optional<QSize> OrderImageCache::imageSize(const QString &path) const
{
    auto found = m_imageSizes.constFind(path);
    if (found == m_imageSizes.constEnd())
        return std::nullopt;
    return *found;
}

void OrderImageCache::rememberImageSize(const QString &path, QSize size)
{
    if (!m_imageSizes.contains(path) && !size.isEmpty())
        m_imageSizes.insert(path, size);
}

bool OrderImageCache::evictImage(const QString &path)
{
    ThumbnailDecodeQueue::shared().forget(path);
    return m_imageSizes.remove(path) > 0;
}

QFuture<QString> OrderImageCache::thumbnailPath(qint64 orderId, const std::function<QFuture<QString>()> &lookup)
{
    auto found = m_thumbnailPaths.constFind(orderId);
    if (found != m_thumbnailPaths.constEnd())
        return *found;
    const QFuture<QString> pending = lookup();
    m_thumbnailPaths.insert(orderId, pending);
    return pending;
}

void OrderImageCache::clear()
{
    m_thumbnailPaths.clear();
}

} // namespace quorvel::app
