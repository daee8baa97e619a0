#include "app/shell/navigation/nav_bar_button.h"

#include "app/shell/navigation/navigation_geometry.h"
#include "app/ui/theme/app_colors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {

// The highlight is the icon's colour, faint.
constexpr int kHoverAlpha = 20;
constexpr int kPressedAlpha = 45;

} // namespace

NavBarButton::NavBarButton(AppIcon icon, QWidget *parent) : QWidget(parent), m_icon(icon)
{
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

QSize NavBarButton::sizeHint() const
{
    return QSize(NavigationGeometry::kButtonExtent, NavigationGeometry::kButtonExtent);
}

void NavBarButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon reads on the screen's ground, and on the highlight over it while hovered or pressed.
    QColor ground = AppColors::screenBackground();
    if (m_hovered || m_pressed) {
        QColor highlight = AppColors::primary();
        highlight.setAlpha(m_pressed ? kPressedAlpha : kHoverAlpha);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kCornerRadius, kCornerRadius);
        painter.fillPath(path, highlight);
        ground = AppColors::over(highlight, ground);
    }
    const int padding = NavigationGeometry::kButtonPadding;
    AppIcons::paint(painter, QRectF(rect()).adjusted(padding, padding, -padding, -padding), m_icon,
                    AppColors::primaryMarkOn(ground));
}

void NavBarButton::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
    emit hoverEntered();
}

void NavBarButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    m_pressed = false;
    update();
    emit hoverExited();
}

void NavBarButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    update();
}

void NavBarButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const bool wasPressed = m_pressed;
    m_pressed = false;
    update();
    if (wasPressed && rect().contains(event->position().toPoint()))
        emit clicked();
}

} // namespace quorvel::app
