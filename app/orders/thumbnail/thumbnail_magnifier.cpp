#include "app/orders/thumbnail/thumbnail_magnifier.h"

#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/orders/thumbnail/thumbnail_geometry.h"
#include "app/orders/thumbnail/thumbnail_magnifier_view.h"
#include "engine/time/timer_source.h"

#include <QWidget>

namespace quorvel::app {

ThumbnailMagnifier::ThumbnailMagnifier(const OrdersCardScreenState &state, engine::TimerSource &timers, QObject *parent)
    : QObject(parent), m_state(state), m_timers(timers)
{
}

ThumbnailMagnifier::~ThumbnailMagnifier()
{
    hide();
}

bool ThumbnailMagnifier::scrolling() const
{
    return m_state.isScrollingToTop() || m_state.isFarScrollToTop();
}

void ThumbnailMagnifier::show(QWidget *thumbnail, const QImage &picture, std::optional<QSize> size, QPointF pointer)
{
    m_pointer = pointer;
    if (scrolling() || !thumbnail)
        return;
    hide();
    QWidget *window = thumbnail->window();
    const QPoint corner = thumbnail->mapTo(window, QPoint(0, 0));
    m_thumbnail = thumbnail;
    m_view = new ThumbnailMagnifierView(window, thumbnail_geometry::magnifierRect(corner, window->size()));
    m_view->setPicture(picture, size);
    m_view->setPointer(pointer);
    m_view->show();
    m_view->raise();
    startHideTimer();
}

void ThumbnailMagnifier::pointerMoved(QPointF pointer)
{
    m_pointer = pointer;
    if (scrolling())
        return;
    if (m_hideTimer)
        startHideTimer();
    if (m_view)
        m_view->setPointer(pointer);
}

void ThumbnailMagnifier::hide()
{
    m_hideTimer.reset();
    if (ThumbnailMagnifierView *view = m_view) {
        m_view = nullptr;
        delete view;
    }
    m_thumbnail = nullptr;
}

void ThumbnailMagnifier::startHideTimer()
{
    m_hideTimer = m_timers.startPeriodic(kHideAfter, [this] { hide(); });
}

} // namespace quorvel::app
