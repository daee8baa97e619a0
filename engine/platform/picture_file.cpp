#include "engine/platform/picture_file.h"

#include "engine/platform/regular_file.h"

#include <QFile>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

namespace quorvel::engine {

struct PictureFile::Reading {
    QFile file;
    QImageReader reader;
};

PictureFile::PictureFile(const QString &path) : m_reading(std::make_unique<Reading>())
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(kAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);

    RegularFile opened(QFile::encodeName(path));
    switch (opened.status()) {
    case RegularFile::Status::opened:
        break;
    case RegularFile::Status::notRegular:
        m_status = Status::notAFile;
        return;
    case RegularFile::Status::cannotOpen:
    case RegularFile::Status::cannotRead:
        m_status = Status::missing;
        return;
    }
    if (opened.size() > kMaxBytes) {
        m_status = Status::tooLarge;
        return;
    }
    const int fd = opened.release();
    if (!m_reading->file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        m_status = Status::missing;
        return;
    }
    m_reading->reader.setDevice(&m_reading->file);
    m_status = Status::opened;
}

PictureFile::~PictureFile() = default;

QImageReader &PictureFile::reader()
{
    return m_reading->reader;
}

QImage PictureFile::read()
{
    if (!isOpen())
        return QImage();
    const QSize size = m_reading->reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > kMaxPixels)
        return QImage();
    return m_reading->reader.read();
}

QByteArray PictureFile::readAll()
{
    if (!isOpen())
        return QByteArray();
    // A file that grew past the bound since it was opened is refused as it would have been then.
    m_reading->file.seek(0);
    QByteArray bytes = m_reading->file.read(kMaxBytes + 1);
    if (m_reading->file.error() != QFileDevice::NoError || bytes.size() > kMaxBytes)
        return QByteArray();
    return bytes;
}

} // namespace quorvel::engine
