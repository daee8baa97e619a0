#include "app/orders/thumbnail/order_thumbnail.h"

#include "app/core/detached_task.h"
#include "app/data/stores/order_columns.h"
#include "app/orders/files_panel/file_type_tile.h"
#include "app/orders/files_panel/order_files_panel_rules.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/thumbnail/order_thumbnail_capture.h"
#include "app/orders/thumbnail/thumbnail_geometry.h"
#include "app/orders/thumbnail/thumbnail_magnifier.h"
#include "app/statements/pdf/preview_path.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"

#include <QEnterEvent>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace geometry = thumbnail_geometry;

namespace {

constexpr qreal kRadius = 6.0;
constexpr int kCameraSize = 20;
constexpr int kEyeSize = 14;
constexpr int kErrorSize = 24;

QRectF centred(const QRectF &box, int size)
{
    return QRectF(box.center() - QPointF(size / 2.0, size / 2.0), QSizeF(size, size));
}

} // namespace

OrderThumbnail::OrderThumbnail(std::shared_ptr<OrderEntry> order, OrdersCardScreenState &state,
                               OrderThumbnailCapture *capture, ThumbnailMagnifier *magnifier, QWidget *parent)
    : QWidget(parent), m_order(std::move(order)), m_state(state), m_capture(capture), m_magnifier(magnifier)
{
    setObjectName(QStringLiteral("orderThumbnail"));
    setFixedSize(geometry::kThumbnailWidth, geometry::kThumbnailHeight);
    setMouseTracking(true);
    m_farScroll = m_state.isFarScrollToTop();
    m_archived = isArchived();
    listen();
    reload();
}

OrderThumbnail::~OrderThumbnail()
{
    if (m_magnifier && m_magnifier->thumbnail() == this)
        m_magnifier->hide();
}

void OrderThumbnail::paintPlaceholder(QPainter &painter, const QRectF &rect)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(AppColors::thumbnailPlaceholder());
    painter.drawRoundedRect(rect, kRadius, kRadius);
    AppIcons::paint(painter, centred(rect, kCameraSize), AppIcon::CameraAlt, AppColors::thumbnailPlaceholderIcon());
    painter.restore();
}

bool OrderThumbnail::isArchived() const
{
    const OrderViewState::Entry *entry = m_state.viewState().entry(m_order->id());
    return entry && entry->finished && entry->finished->value();
}

QString OrderThumbnail::previewPath() const
{
    return app::previewPath(m_order->row.value(order_columns::kFolderPath).toString()).value_or(QString());
}

void OrderThumbnail::listen()
{
    OrderViewState::Entry *entry = m_state.viewState().entry(m_order->id());
    if (entry && entry->thumbnailRefresh)
        connect(entry->thumbnailRefresh.get(), &ChangeNotifier::changed, this, &OrderThumbnail::reload,
                Qt::UniqueConnection);
    if (entry && entry->finished)
        connect(entry->finished.get(), &ChangeNotifier::changed, this, &OrderThumbnail::reload, Qt::UniqueConnection);
    connect(&m_state, &OrdersCardScreenState::changed, this, &OrderThumbnail::followScrolling, Qt::UniqueConnection);
}

void OrderThumbnail::setOrder(std::shared_ptr<OrderEntry> order)
{
    m_order = std::move(order);
    listen();
    if (isArchived() != m_archived || m_order->row.value(order_columns::kFolderPath).toString() != m_readFolder)
        reload();
}

void OrderThumbnail::followScrolling()
{
    const bool far = m_state.isFarScrollToTop();
    if (far == m_farScroll)
        return;
    m_farScroll = far;
    reload();
}

void OrderThumbnail::reload()
{
    const int generation = ++m_generation;
    m_archived = isArchived();
    m_readFolder = m_order->row.value(order_columns::kFolderPath).toString();
    // The empty tile while the read is pending; nothing is read or decoded while the list flies back to its top.
    m_reading = !m_farScroll;
    m_shows = Shows::placeholder;
    m_picture = QImage();
    m_drawn = QPixmap();
    m_decodes = ThumbnailDecodeQueue::shared().newBatch();
    update();
    if (m_reading)
        runDetached(load(generation));
}

QCoro::Task<> OrderThumbnail::load(int generation)
{
    QPointer<OrderThumbnail> self(this);
    const bool archived = m_archived;
    QString path;
    if (archived) {
        if (!m_capture) {
            m_reading = false;
            co_return;
        }
        const QFuture<QString> lookup = m_capture->thumbnailPath(m_order->id());
        path = co_await lookup;
        if (!self || generation != self->m_generation)
            co_return;
    } else {
        path = previewPath();
        if (path.isEmpty()) {
            m_reading = false;
            co_return;
        }
    }
    self->m_path = path;
    // Large enough for the magnifier, which covers its circle with the picture.
    const QSize box = QSize(geometry::kMagnifierDiameter, geometry::kMagnifierDiameter) * self->devicePixelRatioF();
    const QFuture<ThumbnailImage> decoding = self->m_decodes.decode(ThumbnailRequest{path, box, false});
    const ThumbnailImage decoded = co_await decoding;
    if (!self || generation != self->m_generation)
        co_return;
    self->showPicture(decoded, archived);
}

void OrderThumbnail::showPicture(const ThumbnailImage &decoded, bool archived)
{
    m_reading = false;
    QImage picture = decoded.picture;
    if (decoded.outcome == ThumbnailImage::Outcome::tooLarge) {
        m_shows = Shows::fileType;
        m_picture = QImage();
        m_drawn = QPixmap();
    } else if (picture.isNull()) {
        m_shows = archived ? Shows::missingCopy : Shows::placeholder;
        m_picture = QImage();
        m_drawn = QPixmap();
    } else {
        m_state.imageCache().rememberImageSize(m_path, decoded.fullSize);
        m_shows = Shows::picture;
        const qreal ratio = devicePixelRatioF();
        const QRectF target =
            archived ? geometry::cover(picture.size(), rect()) : geometry::fitInside(picture.size(), rect());
        m_drawn = QPixmap::fromImage(
            picture.scaled((target.size() * ratio).toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_drawn.setDevicePixelRatio(ratio);
        m_picture = std::move(picture);
    }
    update();
    emit shown();
}

void OrderThumbnail::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect();
    switch (m_shows) {
    case Shows::placeholder:
        paintPlaceholder(painter, box);
        return;
    case Shows::missingCopy:
        AppIcons::paint(painter, centred(box, kErrorSize), AppIcon::Error, AppColors::errorRed());
        return;
    case Shows::fileType:
        FileTypeTile::paint(painter, rect(), OrderFilesPanelRules::tileLabel(QFileInfo(m_path).fileName()), kRadius);
        return;
    case Shows::picture:
        break;
    }
    if (m_archived) {
        QPainterPath clip;
        clip.addRoundedRect(box, kRadius, kRadius);
        painter.setClipPath(clip);
        painter.drawPixmap(geometry::cover(m_picture.size(), box).topLeft(), m_drawn);
        return;
    }
    painter.drawPixmap(geometry::fitInside(m_picture.size(), box).topLeft(), m_drawn);
    const QRectF eye(box.right() - kEyeSize, box.center().y() - kEyeSize / 2.0, kEyeSize, kEyeSize);
    AppIcons::paint(painter, eye, AppIcon::Visibility, AppColors::thumbnailEye());
}

void OrderThumbnail::mousePressEvent(QMouseEvent *event)
{
    // Taken, so that the release comes here rather than to the card.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void OrderThumbnail::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    if (!rect().contains(event->position().toPoint()) || m_archived || isArchived() || !m_capture)
        return;
    runDetached(m_capture->handleScreenshot(this, m_order));
}

void OrderThumbnail::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (m_shows != Shows::picture || m_archived || !m_magnifier)
        return;
    m_magnifier->show(this, m_picture, m_state.imageCache().imageSize(m_path), event->position());
}

void OrderThumbnail::mouseMoveEvent(QMouseEvent *event)
{
    if (m_magnifier && m_magnifier->thumbnail() == this)
        m_magnifier->pointerMoved(event->position());
    QWidget::mouseMoveEvent(event);
}

void OrderThumbnail::leaveEvent(QEvent *event)
{
    if (m_magnifier && m_magnifier->thumbnail() == this)
        m_magnifier->hide();
    QWidget::leaveEvent(event);
}

} // namespace quorvel::app
