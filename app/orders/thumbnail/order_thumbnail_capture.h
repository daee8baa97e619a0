#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QByteArray>
#include <QFuture>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QImage;
class QWidget;

namespace quorvel::app {

class DatabaseHelper;
class OrderFolderAvailability;
class OrdersCardScreenState;

// The order's preview picture, captured from the screen: a tap on the card's thumbnail makes sure of the order's
// work folder, lets the user drag a region of the screen into its "prev.png" (replaced by every capture), keeps a
// small JPEG copy of the first capture beside the database ("region_thumbnail_<id>.jpg", which an archived order
// shows once its folder is gone) and redraws the thumbnail. The outcome is told in a top notice: saved, not saved
// (cancelled or failed), or an error.
class OrderThumbnailCapture : public QObject {
    Q_OBJECT
public:
    static constexpr int kCopyHeight = 200;
    static constexpr int kCopyQuality = 85;

    // Captures a region into the file at the path; true when the file is there afterwards.
    using TakeScreenshot = std::function<QCoro::Task<bool>(QString path)>;

    // The screen's state (the cards' view state and picture caches), its folder availability and the database
    // beside which the copies are kept, all outliving this object. By default the capture is
    // ScreenshotService::takeRegionScreenshot.
    OrderThumbnailCapture(OrdersCardScreenState &state, OrderFolderAvailability &folders, DatabaseHelper &database,
                          TakeScreenshot takeScreenshot = {}, QObject *parent = nullptr);

    // The tap on the thumbnail of an order that is not archived. Without a work folder, the missing-folder dialog
    // (titled as a capture error) over `context` and nothing else; a capture that is cancelled or fails leaves the
    // old picture as it was.
    QCoro::Task<> handleScreenshot(QWidget *context, std::shared_ptr<OrderEntry> order);

    // Writes the copy of the capture beside the database unless one is there already: scaled to 200 px high, JPEG
    // of quality 85, flushed to disk. A missing or undecodable capture, and any failure, end it silently.
    QCoro::Task<> saveOrderThumbnail(QString capturePath, qint64 orderId);

    // The copy's path: the database file's folder (made when missing) and "region_thumbnail_<id>.jpg".
    QFuture<QString> getThumbnailPath(qint64 orderId) const;
    // The same, looked up once per order while the list lasts (the screen's cache).
    QFuture<QString> thumbnailPath(qint64 orderId);

    // The copy of a decoded capture: scaled to 200 px high, width in proportion.
    static QImage scaledCopy(const QImage &capture);

private:
    // The file was written anew: the cached read and size of it go.
    void evictImage(const QString &path);
    void flipThumbnailRefresh(qint64 orderId);

    OrdersCardScreenState &m_state;
    OrderFolderAvailability &m_folders;
    DatabaseHelper &m_database;
    TakeScreenshot m_takeScreenshot;
};

} // namespace quorvel::app
