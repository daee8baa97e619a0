#pragma once

#include "app/orders/thumbnail/thumbnail_magnifier_view.h"

#include <QImage>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSize>

#include <chrono>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel::engine {
class PeriodicTimer;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class OrdersCardScreenState;

// The orders screen's one magnifier: pointing at a card's picture opens a circle of 230 px above the thumbnail with
// the picture large in it, panned as the pointer moves over the thumbnail. It goes when the pointer leaves, after
// 5 seconds (counted again at each movement), when the list scrolls and with the screen; a new one replaces it.
// Nothing opens while the list runs back to its top.
class ThumbnailMagnifier : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kHideAfter{5000};

    ThumbnailMagnifier(const OrdersCardScreenState &state, engine::TimerSource &timers, QObject *parent = nullptr);
    ~ThumbnailMagnifier() override;

    // The pointer entered `thumbnail` (at `pointer`, its coordinates), which shows `picture`, measured at `size`.
    void show(QWidget *thumbnail, const QImage &picture, std::optional<QSize> size, QPointF pointer);
    // The pointer moved over the thumbnail: the magnifier follows, its 5 seconds start again.
    void pointerMoved(QPointF pointer);
    void hide();

    bool isShown() const { return !m_view.isNull(); }
    ThumbnailMagnifierView *view() const { return m_view; }
    // The thumbnail it is open for; null when closed.
    QWidget *thumbnail() const { return isShown() ? m_thumbnail.data() : nullptr; }
    QPointF pointerPosition() const { return m_pointer; }

private:
    bool scrolling() const;
    void startHideTimer();

    const OrdersCardScreenState &m_state;
    engine::TimerSource &m_timers;
    QPointer<ThumbnailMagnifierView> m_view;
    QPointer<QWidget> m_thumbnail;
    std::unique_ptr<engine::PeriodicTimer> m_hideTimer;
    QPointF m_pointer;
};

} // namespace quorvel::app
