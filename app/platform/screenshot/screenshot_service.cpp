#include "app/platform/screenshot/screenshot_service.h"

#include "app/core/disk_work.h"
#include "app/platform/screenshot/screenshot.h"

#include <QFileInfo>
#include <QFuture>
#include <QSaveFile>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <exception>

namespace quorvel::app {

namespace {

// Writes the file whole (a temporary file flushed and renamed over the old one) and says whether it is there now.
bool writeCapture(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    return QFileInfo::exists(path);
}

QFuture<bool> writeLater(const QString &path, const QByteArray &bytes)
{
    return QtConcurrent::run(diskWorkPool(), writeCapture, path, bytes);
}

} // namespace

QCoro::Task<bool> ScreenshotService::takeRegionScreenshot(QString path)
{
    try {
        const std::optional<CapturedData> captured = co_await Screenshot::instance().capture();
        if (!captured)
            co_return false;
        const QFuture<bool> written = writeLater(path, captured->bytes());
        const bool exists = co_await written;
        co_return exists;
    } catch (...) {
        co_return false;
    }
}

} // namespace quorvel::app
