#include "host/os/xdg_thumbnails.h"

#include "engine/platform/picture_file.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QStandardPaths>
#include <QUrl>

namespace quorvel::host {

namespace {
// Largest first: the preview wants a big picture.
const QStringList kSizeFolders{QStringLiteral("xx-large"), QStringLiteral("x-large"), QStringLiteral("large"),
                               QStringLiteral("normal")};
} // namespace

QString XdgThumbnails::cachePath(const QString &path, const QString &sizeFolder)
{
    const QByteArray uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toEncoded();
    const QString name = QString::fromLatin1(QCryptographicHash::hash(uri, QCryptographicHash::Md5).toHex());
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    return QDir(cache).filePath(QStringLiteral("thumbnails/%1/%2.png").arg(sizeFolder, name));
}

std::optional<QImage> XdgThumbnails::thumbnailFor(const QString &path, int size)
{
    Q_UNUSED(size);
    const QFileInfo file(path);
    if (!file.isFile())
        return std::nullopt;
    const QString modified = QString::number(file.lastModified().toSecsSinceEpoch());
    for (const QString &folder : kSizeFolders) {
        engine::PictureFile file(cachePath(path, folder));
        QImageReader &reader = file.reader();
        if (!reader.canRead())
            continue;
        const QString recorded = reader.text(QStringLiteral("Thumb::MTime"));
        if (!recorded.isEmpty() && recorded != modified)
            continue; // made from an older version of the file
        QImage thumbnail = reader.read();
        if (!thumbnail.isNull())
            return thumbnail;
    }
    return std::nullopt;
}

} // namespace quorvel::host
