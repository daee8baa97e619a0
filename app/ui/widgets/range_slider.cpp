#include "app/ui/widgets/range_slider.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <utility>

namespace quorvel::app {

namespace {
constexpr int kDefaultWidth = 200;
// The value bubble: its box, the text's room on either side, the pointer under it, the handle's outline.
constexpr qreal kBubbleHeight = 20;
constexpr qreal kBubblePadding = 8;
constexpr qreal kPointerHeight = 5;
constexpr qreal kPointerHalfWidth = 5;
constexpr qreal kHandleOutline = 2;

QString plainNumber(qint64 value)
{
    return QString::number(value);
}
} // namespace

RangeSlider::RangeSlider(QWidget *parent)
    : QWidget(parent), m_formatter(plainNumber), m_ground(AppColors::sheetBackground())
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void RangeSlider::setRange(qint64 minimum, qint64 maximum)
{
    m_minimum = minimum;
    m_maximum = maximum;
    setValues(m_lower, m_upper);
}

void RangeSlider::setValues(qint64 lower, qint64 upper)
{
    if (lower > upper)
        std::swap(lower, upper);
    // Snapping keeps the order: a higher value never snaps below a lower one.
    m_lower = snapped(lower, m_minimum, m_maximum, m_step);
    m_upper = snapped(upper, m_minimum, m_maximum, m_step);
    update();
}

void RangeSlider::setStep(qint64 step)
{
    m_step = std::max<qint64>(step, 1);
    setValues(m_lower, m_upper);
}

void RangeSlider::setValueFormatter(std::function<QString(qint64)> formatter)
{
    m_formatter = formatter ? std::move(formatter) : plainNumber;
    update();
}

void RangeSlider::setGround(const QColor &ground)
{
    m_ground = ground;
    update();
}

QString RangeSlider::bubbleText() const
{
    return m_dragged ? m_formatter(valueOf(*m_dragged)) : QString();
}

QSize RangeSlider::sizeHint() const
{
    return {kDefaultWidth, kBubbleRoom + kRowHeight};
}

QSize RangeSlider::minimumSizeHint() const
{
    return {2 * kMargin, kBubbleRoom + kRowHeight};
}

qint64 RangeSlider::snapped(qint64 value, qint64 minimum, qint64 maximum, qint64 step)
{
    if (maximum <= minimum)
        return minimum;
    step = std::max<qint64>(step, 1);
    const qint64 span = maximum - minimum;
    const qint64 offset = std::clamp(value, minimum, maximum) - minimum;
    const qint64 lastStep = span - span % step;
    if (offset >= lastStep) // between the last whole step and the maximum, which may be less than a step apart
        return (offset - lastStep) * 2 >= span - lastStep ? maximum : minimum + lastStep;
    const qint64 below = offset - offset % step;
    return minimum + ((offset - below) * 2 >= step ? below + step : below);
}

qint64 RangeSlider::stepped(qint64 value, int direction, qint64 minimum, qint64 maximum, qint64 step)
{
    if (maximum <= minimum)
        return minimum;
    step = std::max<qint64>(step, 1);
    const qint64 offset = std::clamp(value, minimum, maximum) - minimum;
    if (direction > 0) {
        const qint64 below = offset - offset % step;
        return maximum - minimum - below <= step ? maximum : minimum + below + step;
    }
    if (direction < 0)
        return offset == 0 ? minimum : minimum + (offset - 1) / step * step;
    return minimum + offset;
}

qreal RangeSlider::positionOf(qint64 value, qint64 minimum, qint64 maximum, qreal left, qreal right)
{
    if (maximum <= minimum)
        return left;
    const double share = double(std::clamp(value, minimum, maximum) - minimum) / double(maximum - minimum);
    return left + share * (right - left);
}

qint64 RangeSlider::valueAt(qreal x, qint64 minimum, qint64 maximum, qreal left, qreal right)
{
    if (maximum <= minimum || right <= left)
        return minimum;
    const double share = std::clamp((x - left) / (right - left), 0.0, 1.0);
    return std::clamp(minimum + qRound64(share * double(maximum - minimum)), minimum, maximum);
}

RangeSlider::Handle RangeSlider::nearerHandle(qreal x, qreal lowerX, qreal upperX)
{
    const qreal toLower = std::abs(x - lowerX);
    const qreal toUpper = std::abs(x - upperX);
    if (toLower != toUpper)
        return toLower < toUpper ? Handle::Lower : Handle::Upper;
    return x > upperX ? Handle::Upper : Handle::Lower;
}

qreal RangeSlider::trackRight() const
{
    return std::max<qreal>(trackLeft(), width() - kMargin);
}

qreal RangeSlider::xOf(Handle handle) const
{
    return positionOf(valueOf(handle), m_minimum, m_maximum, trackLeft(), trackRight());
}

bool RangeSlider::moveHandle(Handle handle, qint64 value)
{
    const qint64 target = snapped(value, m_minimum, m_maximum, m_step);
    qint64 &moved = handle == Handle::Lower ? m_lower : m_upper;
    const qint64 stopped = handle == Handle::Lower ? std::min(target, m_upper) : std::max(target, m_lower);
    if (stopped == moved)
        return false;
    moved = stopped;
    update();
    return true;
}

void RangeSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || isEmptyRange() || m_dragged) {
        event->ignore();
        return;
    }
    const qreal x = event->position().x();
    m_keyboardFocus = false;
    m_pressX = x;
    // Two handles at one place: which one moves is known at the first move; until then the last used one shows.
    m_tied = m_lower == m_upper && std::abs(x - xOf(Handle::Lower)) <= kHandleRadius;
    const Handle handle = m_tied ? m_focused : nearerHandle(x, xOf(Handle::Lower), xOf(Handle::Upper));
    m_dragged = handle;
    m_focused = handle;
    const qreal handleX = xOf(handle);
    const bool onHandle = std::abs(x - handleX) <= kHandleRadius;
    m_grabOffset = onHandle ? handleX - x : 0;
    if (!onHandle && moveHandle(handle, valueAt(x, m_minimum, m_maximum, trackLeft(), trackRight())))
        emit valuesChanged(m_lower, m_upper);
    update();
    event->accept();
}

void RangeSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragged) {
        event->ignore();
        return;
    }
    const qint64 value = valueAt(event->position().x() + m_grabOffset, m_minimum, m_maximum, trackLeft(), trackRight());
    if (m_tied) {
        const qint64 target = snapped(value, m_minimum, m_maximum, m_step);
        if (target == m_lower)
            return;
        m_tied = false;
        m_dragged = target < m_lower ? Handle::Lower : Handle::Upper;
        m_focused = *m_dragged;
    }
    if (moveHandle(*m_dragged, value))
        emit valuesChanged(m_lower, m_upper);
}

void RangeSlider::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragged) {
        event->ignore();
        return;
    }
    m_dragged.reset();
    m_tied = false;
    update();
    emit released(m_lower, m_upper);
}

void RangeSlider::keyPressEvent(QKeyEvent *event)
{
    const int direction = event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
    if (direction == 0 || isEmptyRange() || m_dragged) {
        QWidget::keyPressEvent(event);
        return;
    }
    m_keyboardFocus = true;
    // From one place, each key takes the handle that can go its way.
    if (m_lower == m_upper)
        m_focused = direction < 0 ? Handle::Lower : Handle::Upper;
    if (moveHandle(m_focused, stepped(valueOf(m_focused), direction, m_minimum, m_maximum, m_step))) {
        emit valuesChanged(m_lower, m_upper);
        emit released(m_lower, m_upper);
    }
    update();
}

void RangeSlider::focusInEvent(QFocusEvent *event)
{
    m_keyboardFocus = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    update();
    QWidget::focusInEvent(event);
}

void RangeSlider::focusOutEvent(QFocusEvent *event)
{
    m_keyboardFocus = false;
    update();
    QWidget::focusOutEvent(event);
}

void RangeSlider::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(0.5);
    const auto bar = [&](qreal from, qreal to, qreal height, const QColor &color) {
        const qreal radius = height / 2;
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawRoundedRect(QRectF(from - radius, centreY() - radius, to - from + height, height), radius, radius);
    };
    const QColor mark = AppColors::primaryMarkOn(m_ground);
    bar(trackLeft(), trackRight(), kTrackHeight, AppColors::sliderInactiveTrack());
    if (!isEmptyRange())
        bar(xOf(Handle::Lower), xOf(Handle::Upper), kActiveTrackHeight, mark);
    // The handle in use lies on top where the two overlap.
    const Handle front = m_dragged.value_or(m_focused);
    paintHandle(painter, front == Handle::Lower ? Handle::Upper : Handle::Lower, mark);
    paintHandle(painter, front, mark);
    if (m_dragged)
        paintBubble(painter, *m_dragged, mark);
}

void RangeSlider::paintHandle(QPainter &painter, Handle handle, const QColor &mark) const
{
    const QPointF centre(xOf(handle), centreY());
    const bool halo = m_dragged ? *m_dragged == handle : m_keyboardFocus && hasFocus() && m_focused == handle;
    if (halo) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(AppColors::sliderHalo());
        painter.drawEllipse(centre, kHaloRadius, kHaloRadius);
    }
    painter.setPen(QPen(AppColors::textOn(mark), kHandleOutline));
    painter.setBrush(mark);
    const qreal radius = kHandleRadius - kHandleOutline / 2;
    painter.drawEllipse(centre, radius, radius);
}

void RangeSlider::paintBubble(QPainter &painter, Handle handle, const QColor &mark) const
{
    const QFont font = AppFonts::dmSans(AppFonts::kSmallPixels, QFont::Medium);
    const QFontMetricsF metrics(font);
    const qreal available = std::max<qreal>(width() - 2 * kBubblePadding, 0);
    const QString text = metrics.elidedText(m_formatter(valueOf(handle)), Qt::ElideRight, available);
    const qreal boxWidth = std::min<qreal>(metrics.horizontalAdvance(text) + 2 * kBubblePadding, width());
    const qreal x = xOf(handle);
    const qreal tipY = centreY() - kHaloRadius;
    // The box stays inside the widget; its pointer stays over the handle.
    const QRectF box(std::clamp(x - boxWidth / 2, 0.0, width() - boxWidth), tipY - kPointerHeight - kBubbleHeight,
                     boxWidth, kBubbleHeight);
    const qreal radius = AppMetrics::kSmallRadius;
    const qreal pointerX =
        std::clamp(x, box.left() + radius + kPointerHalfWidth,
                   std::max(box.left() + radius + kPointerHalfWidth, box.right() - radius - kPointerHalfWidth));
    QPainterPath bubble;
    bubble.addRoundedRect(box, radius, radius);
    QPainterPath pointer;
    pointer.moveTo(pointerX - kPointerHalfWidth, box.bottom() - 1);
    pointer.lineTo(x, tipY);
    pointer.lineTo(pointerX + kPointerHalfWidth, box.bottom() - 1);
    pointer.closeSubpath();
    painter.setPen(Qt::NoPen);
    painter.fillPath(bubble.united(pointer), mark);
    painter.setFont(font);
    painter.setPen(AppColors::textOn(mark));
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace quorvel::app
