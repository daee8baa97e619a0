#include "engine/widgets/frosted_glass.h"

#include "engine/widgets/gaussian_blur.h"
#include "engine/widgets/picture_behind.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace quorvel::engine {

FrostedGlass::FrostedGlass(QWidget *parent) : QWidget(parent)
{
    followParent();
}

void FrostedGlass::setBlurSigma(qreal sigma)
{
    m_blurSigma = sigma;
    dropKept();
    update();
}

void FrostedGlass::setTint(const QColor &tint)
{
    m_tint = tint;
    dropKept();
    update();
}

void FrostedGlass::setOpacity(qreal opacity)
{
    m_opacity = std::clamp(opacity, 0.0, 1.0);
    dropKept();
    update();
}

void FrostedGlass::setCornerRadius(qreal radius)
{
    m_cornerRadius = radius;
    dropKept();
    update();
}

void FrostedGlass::setKeepsBackdrop(bool keeps)
{
    if (keeps == m_keepsBackdrop)
        return;
    m_keepsBackdrop = keeps;
    setAttribute(Qt::WA_OpaquePaintEvent, keeps);
    refreshBackdrop();
}

void FrostedGlass::refreshBackdrop()
{
    dropKept();
    update();
}

void FrostedGlass::dropKept()
{
    m_kept = QImage();
}

bool FrostedGlass::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        followParent();
        dropKept();
        break;
    case QEvent::Show:
    case QEvent::Resize:
        dropKept();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

bool FrostedGlass::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_followed && event->type() == QEvent::Resize)
        setGeometry(m_followed->rect());
    return QWidget::eventFilter(watched, event);
}

void FrostedGlass::followParent()
{
    if (m_followed)
        m_followed->removeEventFilter(this);
    m_followed = parentWidget();
    if (m_followed) {
        m_followed->installEventFilter(this);
        setGeometry(m_followed->rect());
    }
}

void FrostedGlass::paintEvent(QPaintEvent *event)
{
    if (width() <= 0 || height() <= 0)
        return;
    const qreal dpr = devicePixelRatioF();
    const QPoint at = mapTo(window(), QPoint(0, 0));
    if (!m_kept.isNull() && m_keptAt == at && m_keptRatio == dpr) {
        QPainter painter(this);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), m_kept);
        return;
    }
    if (m_opacity <= 0.0 && !m_keepsBackdrop)
        return;
    // A change below blurs into its surroundings too, beyond the part that is being repainted now: the whole glass
    // follows once. Once only, as a widget stacked above may keep part of the glass from ever being repainted.
    if (m_wholeRepaintPending) {
        m_wholeRepaintPending = false;
    } else if (event->region() != QRegion(rect())) {
        m_wholeRepaintPending = true;
        update();
    }
    const QRectF area(QPointF(0, 0), QSizeF(size()));
    const QImage behind = backdrop(dpr);

    QImage glass = gaussianBlur(behind, m_blurSigma * dpr);
    {
        QPainter painter(&glass);
        painter.fillRect(area, m_tint);
    }

    takeGround(glass);

    QImage picture = glass;
    if (m_cornerRadius > 0) {
        // Frosted inside the rounded corners, what lies behind as it is outside them, blended along the edge.
        QImage inside(glass.size(), QImage::Format_ARGB32_Premultiplied);
        inside.setDevicePixelRatio(dpr);
        inside.fill(Qt::transparent);
        {
            QPainter painter(&inside);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(Qt::black);
            painter.drawRoundedRect(area, m_cornerRadius, m_cornerRadius);
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.drawImage(QPointF(0, 0), glass);
        }
        picture = behind;
        QPainter painter(&picture);
        painter.drawImage(QPointF(0, 0), inside);
    }

    if (m_opacity < 1.0) {
        // Partly faded in: the glass over what lies behind, at its opacity.
        QImage faded = behind;
        QPainter painter(&faded);
        painter.setOpacity(m_opacity);
        painter.drawImage(QPointF(0, 0), picture);
        picture = faded;
    }

    if (m_keepsBackdrop) {
        m_kept = picture;
        m_keptAt = at;
        m_keptRatio = dpr;
    }
    // The picture replaces what was painted behind, so no sharp detail shows through a translucent backdrop.
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), picture);
}

void FrostedGlass::takeGround(const QImage &glass)
{
    // The mean of the picture, by shrinking it to one pixel with a smooth (averaging) scale.
    const QColor ground = QColor::fromRgba(glass.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                               .convertToFormat(QImage::Format_ARGB32)
                                               .pixel(0, 0));
    if (ground != m_ground) {
        m_ground = ground;
        emit groundChanged(ground);
    }
    // The extremes among patches of the picture, each the mean of its pixels.
    constexpr int kPatches = 12;
    const QImage patches = glass.scaled(kPatches, kPatches, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                               .convertToFormat(QImage::Format_ARGB32);
    QColor lightest = ground;
    QColor darkest = ground;
    double most = -1.0;
    double least = 2.0;
    for (int y = 0; y < patches.height(); ++y) {
        for (int x = 0; x < patches.width(); ++x) {
            const QColor patch = QColor::fromRgba(patches.pixel(x, y));
            const double luminance = patch.redF() * 0.2126 + patch.greenF() * 0.7152 + patch.blueF() * 0.0722;
            if (luminance > most) {
                most = luminance;
                lightest = patch;
            }
            if (luminance < least) {
                least = luminance;
                darkest = patch;
            }
        }
    }
    if (lightest == m_lightest && darkest == m_darkest)
        return;
    m_lightest = lightest;
    m_darkest = darkest;
    emit groundRangeChanged(lightest, darkest);
}

QImage FrostedGlass::backdrop(qreal devicePixelRatio) const
{
    return pictureBehind(*this, devicePixelRatio);
}

} // namespace quorvel::engine
