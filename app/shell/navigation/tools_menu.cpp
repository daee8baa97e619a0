#include "app/shell/navigation/tools_menu.h"

#include "app/shell/navigation/navigation_geometry.h"
#include "app/ui/theme/app_colors.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>
#include <QToolTip>

namespace quorvel::app {

namespace {

constexpr double kShadowOffset = 2;
constexpr double kShadowSpread = 3;

void paintBubble(QPainter &painter, const QPointF &centre, double scale, double opacity, AppIcon icon,
                 const QColor &iconColor)
{
    if (scale <= 0 || opacity <= 0)
        return;
    painter.save();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.setOpacity(opacity);
    const double radius = NavigationGeometry::kBubbleSize / 2.0;

    // A small soft shadow below the circle.
    const QPointF shadowCentre(0, kShadowOffset);
    QRadialGradient shadow(shadowCentre, radius + kShadowSpread);
    const QColor shade = AppColors::menuShadow();
    QColor clear = shade;
    clear.setAlpha(0);
    shadow.setColorAt(0, shade);
    shadow.setColorAt((radius - kShadowSpread) / (radius + kShadowSpread), shade);
    shadow.setColorAt(1, clear);
    painter.setPen(Qt::NoPen);
    painter.setBrush(shadow);
    painter.drawEllipse(shadowCentre, radius + kShadowSpread, radius + kShadowSpread);

    painter.setBrush(AppColors::menuBackground());
    painter.setPen(QPen(AppColors::menuBorder(), 1));
    painter.drawEllipse(QPointF(0, 0), radius - 0.5, radius - 0.5);

    const double half = NavigationGeometry::kBubbleIconSize / 2.0;
    AppIcons::paint(painter, QRectF(-half, -half, 2 * half, 2 * half), icon, iconColor);
    painter.restore();
}

} // namespace

ToolsMenu::ToolsMenu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("toolsMenu"));
    setMouseTracking(true);
    setInteractive(false);
}

void ToolsMenu::setBubbles(QList<ToolBubble> bubbles)
{
    m_bubbles = std::move(bubbles);
    update();
}

QList<AppIcon> ToolsMenu::icons() const
{
    QList<AppIcon> icons;
    for (const ToolBubble &bubble : m_bubbles)
        icons << bubble.icon;
    return icons;
}

void ToolsMenu::setMenuRect(const QRect &rect)
{
    setGeometry(rect.adjusted(-kOverhang, -kOverhang, kOverhang, kOverhang));
}

QRect ToolsMenu::menuRect() const
{
    return geometry().adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang);
}

QRectF ToolsMenu::boxInWidget() const
{
    return QRectF(rect()).adjusted(kOverhang, kOverhang, -kOverhang, -kOverhang);
}

void ToolsMenu::setProgress(double controllerValue)
{
    m_progress = controllerValue;
    update();
}

void ToolsMenu::setInteractive(bool interactive)
{
    m_interactive = interactive;
    setAttribute(Qt::WA_TransparentForMouseEvents, !interactive);
    if (!interactive) {
        m_pressedBubble = -1;
        m_hovered = false;
        unsetCursor();
    }
}

QPointF ToolsMenu::bubbleCentre(int position) const
{
    return NavigationGeometry::bubbleRect(position).center() + QPointF(kOverhang, kOverhang);
}

int ToolsMenu::bubbleAt(const QPointF &point) const
{
    for (int position = 0; position < m_bubbles.size(); ++position) {
        const double half = NavigationGeometry::kBubbleSize / 2.0 *
                            std::max(0.0, NavigationGeometry::bubbleValue(position, m_progress));
        const QPointF centre = bubbleCentre(position);
        if (QRectF(centre.x() - half, centre.y() - half, 2 * half, 2 * half).contains(point))
            return position;
    }
    return -1;
}

void ToolsMenu::setHovered(bool hovered)
{
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    emit hovered ? hoverEntered() : hoverExited();
}

void ToolsMenu::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor iconColor = AppColors::primaryMarkOn(AppColors::menuBackground());
    for (int position = 0; position < m_bubbles.size(); ++position) {
        const double value = NavigationGeometry::bubbleValue(position, m_progress);
        paintBubble(painter, bubbleCentre(position), value, NavigationGeometry::bubbleOpacity(value),
                    m_bubbles[position].icon, iconColor);
    }
}

void ToolsMenu::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(boxInWidget().contains(event->position()));
}

void ToolsMenu::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    m_pressedBubble = -1;
    setHovered(false);
}

bool ToolsMenu::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int bubble = bubbleAt(help->pos());
    if (bubble >= 0 && !m_bubbles[bubble].name.isEmpty())
        QToolTip::showText(help->globalPos(), m_bubbles[bubble].name, this);
    else
        QToolTip::hideText();
    return true;
}

void ToolsMenu::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(boxInWidget().contains(event->position()));
    if (bubbleAt(event->position()) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void ToolsMenu::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressedBubble = bubbleAt(event->position());
}

void ToolsMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    const int pressed = std::exchange(m_pressedBubble, -1);
    if (pressed >= 0 && pressed == bubbleAt(event->position()) && m_bubbles[pressed].action) {
        // The action may rebuild the bubbles; run a copy.
        const std::function<void()> action = m_bubbles[pressed].action;
        action();
    }
}

} // namespace quorvel::app
