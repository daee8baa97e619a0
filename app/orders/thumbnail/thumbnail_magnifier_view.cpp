#include "app/orders/thumbnail/thumbnail_magnifier_view.h"

#include "app/orders/thumbnail/thumbnail_geometry.h"
#include "app/ui/theme/app_colors.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QVariantAnimation>

namespace quorvel::app {

namespace geometry = thumbnail_geometry;

namespace {

// The shadow: 3 px down, blurred over 5 px, spread by 2 px.
constexpr qreal kShadowOffset = 3.0;
constexpr qreal kShadowBlur = 5.0;
constexpr qreal kShadowSpread = 2.0;
// The circle grows into place from this share of its size while it comes in.
constexpr qreal kEntryScale = 0.9;

} // namespace

ThumbnailMagnifierView::ThumbnailMagnifierView(QWidget *window, QRect circle)
    : QWidget(window), m_circle(circle), m_animation(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("thumbnailMagnifier"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(circle.adjusted(-kShadowMargin, -kShadowMargin, kShadowMargin, kShadowMargin));
    m_animation->setDuration(kEntryMs);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_entry = value.toReal();
        update();
    });
    m_animation->start();
}

void ThumbnailMagnifierView::setPicture(const QImage &picture, std::optional<QSize> size)
{
    m_picture = picture;
    m_size = size;
    update();
}

void ThumbnailMagnifierView::setPointer(QPointF pointer)
{
    if (pointer == m_pointer)
        return;
    m_pointer = pointer;
    update();
}

void ThumbnailMagnifierView::finishEntry()
{
    m_animation->stop();
    m_entry = 1.0;
    update();
}

QRectF ThumbnailMagnifierView::pictureRect() const
{
    return geometry::magnifiedPicture(m_size, QSizeF(m_picture.size()), geometry::magnifierAlignment(m_pointer),
                                      m_circle.width());
}

void ThumbnailMagnifierView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(m_entry);
    const QRectF circle(kShadowMargin, kShadowMargin, m_circle.width(), m_circle.height());
    const QPointF centre = circle.center();
    const qreal scale = kEntryScale + (1.0 - kEntryScale) * m_entry;
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);

    const qreal radius = circle.width() / 2.0 + kShadowSpread;
    QRadialGradient shadow(centre + QPointF(0, kShadowOffset), radius + kShadowBlur);
    const QColor shade = AppColors::magnifierShadow();
    QColor clear = shade;
    clear.setAlpha(0);
    shadow.setColorAt((radius - kShadowBlur) / (radius + kShadowBlur), shade);
    shadow.setColorAt(1.0, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(centre + QPointF(0, kShadowOffset), radius + kShadowBlur, radius + kShadowBlur);

    painter.setBrush(AppColors::magnifierBackground());
    painter.drawEllipse(circle);
    if (m_picture.isNull())
        return;
    QPainterPath round;
    round.addEllipse(circle);
    painter.setClipPath(round);
    painter.drawImage(pictureRect().translated(circle.topLeft()), m_picture);
}

} // namespace quorvel::app
