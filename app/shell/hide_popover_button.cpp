#include "app/shell/hide_popover_button.h"

#include "app/core/detached_task.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_metrics.h"
#include "engine/channels/method_channel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWindow>

namespace quorvel::app {

namespace {
constexpr qreal kRadius = AppMetrics::kLargeRadius;

QCoro::Task<> invokeHidePopover(engine::MethodChannel channel)
{
    co_await channel.invokeMethod(HidePopoverButton::kMethod);
}
} // namespace

HidePopoverButton::HidePopoverButton(engine::BinaryMessenger &messenger, QWidget *parent)
    : QWidget(parent), m_messenger(messenger)
{
    setObjectName(QStringLiteral("hidePopoverButton"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    followParent();
    qApp->installEventFilter(this);
}

HidePopoverButton::~HidePopoverButton()
{
    qApp->removeEventFilter(this);
    setHovered(false);
}

QRectF HidePopoverButton::barRect(const QSizeF &window)
{
    if (window.height() < kMinimumWindowHeight)
        return {};
    const qreal width = window.width() / 2.0;
    return QRectF((window.width() - width) / 2.0, window.height() - kBottomGap - kBarHeight, width, kBarHeight);
}

bool HidePopoverButton::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange)
        followParent();
    else if (event->type() == QEvent::Hide || event->type() == QEvent::EnabledChange)
        setHovered(false);
    return QWidget::event(event);
}

void HidePopoverButton::followParent()
{
    if (parentWidget()) {
        parentWidget()->installEventFilter(this);
        setGeometry(parentWidget()->rect());
    }
}

bool HidePopoverButton::isOnBar(const QPointF &windowPosition) const
{
    const QPointF local = windowPosition - QPointF(mapTo(window(), QPoint(0, 0)));
    return barRect().contains(local);
}

bool HidePopoverButton::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == parentWidget() && type == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
        return false;
    }
    if (!watched->isWindowType() || watched != window()->windowHandle())
        return false;
    if (type == QEvent::Leave) {
        setHovered(false);
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const auto *mouse = static_cast<QMouseEvent *>(event);
    const bool active = isVisible() && isEnabled();
    const bool onBar = active && isOnBar(mouse->position());
    const bool leftOnBar = onBar && mouse->button() == Qt::LeftButton && mouse->buttons() == Qt::LeftButton;
    if (type == QEvent::MouseMove) {
        setHovered(onBar);
        // A press the bar took keeps its moves: nothing beneath saw it begin.
        return m_pressedOnBar;
    }
    if (type == QEvent::MouseButtonPress) {
        m_pressedOnBar = leftOnBar;
        // A click on the bar ends at the bar: the widget beneath (a card's line, which opens a dialog) never sees it.
        return m_pressedOnBar;
    }
    if (type == QEvent::MouseButtonDblClick)
        return m_pressedOnBar || leftOnBar;
    const bool took = m_pressedOnBar;
    const bool clicked = took && onBar && mouse->button() == Qt::LeftButton;
    m_pressedOnBar = false;
    if (clicked)
        hidePopover();
    // Any other event goes on to the widgets beneath.
    return took;
}

void HidePopoverButton::setHovered(bool hovered)
{
    // The widget takes no input, so the click cursor over the bar is set for the application while it is there.
    if (hovered == m_hovered)
        return;
    m_hovered = hovered;
    if (hovered)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

void HidePopoverButton::hidePopover()
{
    // Not waited for; with no host to answer, the failure goes to the log of uncaught asynchronous errors.
    runDetached(invokeHidePopover(engine::MethodChannel(kChannel, m_messenger)));
}

void HidePopoverButton::paintEvent(QPaintEvent *event)
{
    const QRectF bar = barRect();
    // A small shadow, a little below the bar.
    const QRectF shadowRect = bar.adjusted(-1.0, 0.0, 1.0, 2.0);
    // Lying over the whole window, this widget takes part in every repaint of it (a tick of the timer's time, say):
    // one that misses the bar draws nothing.
    if (bar.isEmpty() || !event->region().intersects(shadowRect.toAlignedRect()))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = std::min(kRadius, bar.height() / 2.0);
    QPainterPath shadow;
    shadow.addRoundedRect(shadowRect, radius + 1.0, radius + 1.0);
    painter.fillPath(shadow, AppColors::handleShadow());
    QPainterPath path;
    path.addRoundedRect(bar, radius, radius);
    painter.fillPath(path, AppColors::handleBar());
}

} // namespace quorvel::app
