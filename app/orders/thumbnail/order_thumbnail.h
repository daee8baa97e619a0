#pragma once

#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/thumbnail/thumbnail_decode_queue.h"

#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>

class QPainter;

namespace quorvel::app {

class OrderThumbnailCapture;
class OrdersCardScreenState;
class ThumbnailMagnifier;

// The 80 × 50 preview on an order card. For an order that is not archived it reads the work folder's "prev.png"
// again whenever the order's thumbnail refresh flag flips: the picture fitted inside with a small eye at its right
// edge, or the empty tile with a camera while there is none; a tap captures a new picture and pointing at a picture
// opens the magnifier. For an archived order it shows the copy kept beside the database, cropped to fill, or a red
// error icon when there is none; it does nothing when tapped. While the list flies back to its top over a long
// distance it shows only the empty tile and reads nothing. A picture is decoded at the size the magnifier shows it,
// on the side (ThumbnailDecodeQueue); one whose file says it is larger than ThumbnailImage::kMaxPixels is never
// decoded and shows its file's type instead.
class OrderThumbnail : public QWidget {
    Q_OBJECT
public:
    enum class Shows { placeholder, picture, missingCopy, fileType };

    // The capture and the magnifier are the screen's; none: taps, or pointing, do nothing.
    OrderThumbnail(std::shared_ptr<OrderEntry> order, OrdersCardScreenState &state, OrderThumbnailCapture *capture,
                   ThumbnailMagnifier *magnifier, QWidget *parent = nullptr);
    // A magnifier open for this thumbnail goes with it.
    ~OrderThumbnail() override;

    // Takes the displayed list's newer copy of the order; a changed work folder is read at once.
    void setOrder(std::shared_ptr<OrderEntry> order);

    Shows shows() const { return m_shows; }
    // A read of the picture is pending (the empty tile shows meanwhile).
    bool isReading() const { return m_reading; }
    // The picture as decoded: as small as covers the magnifier's circle, or the file's own size when smaller.
    QImage picture() const { return m_picture; }
    // The file the thumbnail shows or last read; empty before the first read.
    QString path() const { return m_path; }

    // The empty thumbnail: a dark tile with rounded corners and a grey camera in its centre.
    static void paintPlaceholder(QPainter &painter, const QRectF &rect);

signals:
    // A read ended and its outcome is drawn.
    void shown();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool isArchived() const;
    QString previewPath() const;
    void listen();
    void followScrolling();
    void reload();
    QCoro::Task<> load(int generation);
    void showPicture(const ThumbnailImage &decoded, bool archived);

    std::shared_ptr<OrderEntry> m_order;
    OrdersCardScreenState &m_state;
    QPointer<OrderThumbnailCapture> m_capture;
    QPointer<ThumbnailMagnifier> m_magnifier;
    Shows m_shows = Shows::placeholder;
    bool m_archived = false;
    QString m_path;
    QString m_readFolder; // the work folder of the latest read
    QImage m_picture;
    QPixmap m_drawn; // the picture at the size it is drawn
    int m_generation = 0;
    // The decode of the latest read; a new read or the thumbnail's end drops it.
    ThumbnailDecodeQueue::Batch m_decodes;
    bool m_reading = false;
    bool m_farScroll = false;
};

} // namespace quorvel::app
