#include "engine/platform/picture_file.h"

#include "engine/platform/regular_file.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <unistd.h>

namespace quorvel::engine {

namespace {

void pinAllocationLimit()
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(PictureFile::kAllocationLimitMiB);
        return true;
    }();
    Q_UNUSED(limited);
}

} // namespace

struct PictureFile::Reading {
    QFile file;
    QByteArray bytes;
    QBuffer buffer{&bytes};
    QImageReader reader;
    // Whether the content is the bytes in memory rather than a file.
    bool inMemory = false;
};

PictureFile::PictureFile(const QString &path) : m_reading(std::make_unique<Reading>())
{
    pinAllocationLimit();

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

PictureFile::PictureFile(Data data) : m_reading(std::make_unique<Reading>())
{
    pinAllocationLimit();
    if (data.bytes.size() > kMaxBytes) {
        m_status = Status::tooLarge;
        return;
    }
    m_reading->inMemory = true;
    m_reading->bytes = std::move(data.bytes);
    m_reading->buffer.open(QIODevice::ReadOnly);
    m_reading->reader.setDevice(&m_reading->buffer);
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
    if (m_reading->inMemory)
        return m_reading->bytes;
    // A file that grew past the bound since it was opened is refused as it would have been then.
    m_reading->file.seek(0);
    QByteArray bytes = m_reading->file.read(kMaxBytes + 1);
    if (m_reading->file.error() != QFileDevice::NoError || bytes.size() > kMaxBytes)
        return QByteArray();
    return bytes;
}

} // namespace quorvel::engine
