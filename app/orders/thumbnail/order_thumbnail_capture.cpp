#include "app/orders/thumbnail/order_thumbnail_capture.h"

#include "app/core/disk_work.h"
#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/platform/screenshot/screenshot_service.h"
#include "app/statements/pdf/preview_path.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/platform/picture_file.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QPointer>
#include <QSaveFile>
#include <QWidget>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

const QString kCopyPrefix = QStringLiteral("region_thumbnail_");
const QString kCopySuffix = QStringLiteral(".jpg");

QString copyPathIn(const QString &databaseFolder, qint64 orderId)
{
    QDir().mkpath(databaseFolder);
    return QDir(databaseFolder).filePath(kCopyPrefix + QString::number(orderId) + kCopySuffix);
}

void writeCopy(const QString &capturePath, const QString &databaseFolder, qint64 orderId)
{
    if (!QFileInfo::exists(capturePath))
        return;
    const QString copyPath = copyPathIn(databaseFolder, orderId);
    if (QFileInfo::exists(copyPath))
        return;
    const QImage capture = engine::PictureFile(capturePath).read();
    if (capture.isNull())
        return;
    QSaveFile file(copyPath);
    if (!file.open(QIODevice::WriteOnly))
        return;
    QImageWriter writer(&file, "jpeg");
    writer.setQuality(OrderThumbnailCapture::kCopyQuality);
    if (writer.write(OrderThumbnailCapture::scaledCopy(capture)))
        file.commit();
}

QFuture<void> writeCopyLater(const QString &capturePath, const QString &databaseFolder, qint64 orderId)
{
    return QtConcurrent::run(diskWorkPool(), writeCopy, capturePath, databaseFolder, orderId);
}

enum class Outcome { saved, notSaved, failed };

// The top notice of a capture's outcome; nothing once the card is gone.
void tell(QWidget *context, Outcome outcome)
{
    if (!context)
        return;
    const S s = S::current();
    switch (outcome) {
    case Outcome::saved:
        showCustomTopSnackBar(context, s.screenshot_success_message(), s.screenshot_success_title(),
                              SnackBarType::success);
        break;
    case Outcome::notSaved:
        showCustomTopSnackBar(context, s.screenshot_cancel_message(), s.screenshot_cancel_title(), SnackBarType::info);
        break;
    case Outcome::failed:
        showCustomTopSnackBar(context, s.screenshot_error_message(), s.screenshot_error_title(), SnackBarType::error);
        break;
    }
}

} // namespace

OrderThumbnailCapture::OrderThumbnailCapture(OrdersCardScreenState &state, OrderFolderAvailability &folders,
                                             DatabaseHelper &database, TakeScreenshot takeScreenshot, QObject *parent)
    : QObject(parent), m_state(state), m_folders(folders), m_database(database),
      m_takeScreenshot(takeScreenshot ? std::move(takeScreenshot)
                                      : TakeScreenshot(&ScreenshotService::takeRegionScreenshot))
{
}

QImage OrderThumbnailCapture::scaledCopy(const QImage &capture)
{
    return capture.scaledToHeight(kCopyHeight, Qt::SmoothTransformation);
}

QFuture<QString> OrderThumbnailCapture::getThumbnailPath(qint64 orderId) const
{
    const QString folder = QFileInfo(m_database.databaseFilePath()).absolutePath();
    return QtConcurrent::run(diskWorkPool(), copyPathIn, folder, orderId);
}

QFuture<QString> OrderThumbnailCapture::thumbnailPath(qint64 orderId)
{
    return m_state.imageCache().thumbnailPath(orderId, [this, orderId] { return getThumbnailPath(orderId); });
}

QCoro::Task<> OrderThumbnailCapture::saveOrderThumbnail(QString capturePath, qint64 orderId)
{
    const QString folder = QFileInfo(m_database.databaseFilePath()).absolutePath();
    const QFuture<void> written = writeCopyLater(capturePath, folder, orderId);
    co_await written;
}

QCoro::Task<> OrderThumbnailCapture::handleScreenshot(QWidget *context, std::shared_ptr<OrderEntry> order)
{
    if (!order)
        co_return;
    QPointer<QWidget> where(context);
    QPointer<OrderThumbnailCapture> self(this);
    const QString title = S::current().screenshot_error_title();
    const std::optional<QString> folder = co_await m_folders.ensureOrderDirectoryOrShowDialog(
        context, order, OrderFolderAvailability::FolderUse::saveFiles, title);
    if (!folder || !self)
        co_return;
    const QString capturePath = normalizePath(*folder + u'/' + kPreviewFileName);
    const qint64 orderId = order->id();
    const TakeScreenshot take = m_takeScreenshot;
    try {
        const bool saved = co_await take(capturePath);
        if (!saved) {
            tell(where, Outcome::notSaved);
            co_return;
        }
        if (self)
            co_await self->saveOrderThumbnail(capturePath, orderId);
        tell(where, Outcome::saved);
        if (self) {
            self->evictImage(capturePath);
            self->flipThumbnailRefresh(orderId);
        }
    } catch (...) {
        tell(where, Outcome::failed);
    }
}

void OrderThumbnailCapture::evictImage(const QString &path)
{
    if (m_state.imageCache().evictImage(path))
        qDebug().noquote() << "[OrdersCardScreen] Evicted the cached picture of" << path;
}

void OrderThumbnailCapture::flipThumbnailRefresh(qint64 orderId)
{
    OrderViewState::Entry *entry = m_state.viewState().entry(orderId);
    if (entry && entry->thumbnailRefresh)
        entry->thumbnailRefresh->setValue(!entry->thumbnailRefresh->value());
}

} // namespace quorvel::app
