#include "app/orders/thumbnail/order_image_cache.h"

#include "app/core/disk_work.h"

#include <QFile>
#include <QtConcurrent>

namespace quorvel::app {

namespace {

OrderImageCache::Bytes readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return std::nullopt;
    return bytes;
}

} // namespace

QFuture<OrderImageCache::Bytes> OrderImageCache::loadImageBytes(const QString &path)
{
    auto found = m_imageBytes.constFind(path);
    if (found != m_imageBytes.constEnd())
        return *found;
    const QFuture<Bytes> read = QtConcurrent::run(diskWorkPool(), readFile, path);
    m_imageBytes.insert(path, read);
    return read;
}

void OrderImageCache::forgetImageBytes(const QString &path)
{
    m_imageBytes.remove(path);
}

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
    const bool read = m_imageBytes.remove(path) > 0;
    const bool measured = m_imageSizes.remove(path) > 0;
    return read || measured;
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
    m_imageBytes.clear();
    m_thumbnailPaths.clear();
}

} // namespace quorvel::app
