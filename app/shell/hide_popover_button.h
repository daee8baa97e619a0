#pragma once

#include "engine/channels/channel_names.h"

#include <QRectF>
#include <QWidget>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// The handle at the bottom of the window that hides the panel: a dark bar half the window wide and 7 px high,
// centred, its bottom edge 7 px above the window's bottom edge, drawn only in a window at least 220 px high. It lies
// over its whole parent and takes no input itself: it watches the mouse events that reach its window. A left click on
// the bar asks the host to hide the window without waiting for the answer and ends there (the widget beneath, say a
// card's line that opens a dialog, never sees it); every other event goes on to the widgets beneath.
class HidePopoverButton : public QWidget {
    Q_OBJECT
public:
    static inline const QString &kChannel = engine::channel_names::kHidePopover;
    static inline const QString &kMethod = engine::channel_names::kHidePopoverMethod;
    static constexpr int kMinimumWindowHeight = 220;
    static constexpr qreal kBarHeight = 7.0;
    static constexpr qreal kBottomGap = 7.0;

    explicit HidePopoverButton(engine::BinaryMessenger &messenger, QWidget *parent = nullptr);
    ~HidePopoverButton() override;

    // The bar in the coordinates of a window of that size; empty when the window is too low for it.
    static QRectF barRect(const QSizeF &window);
    // The bar as placed now, in this widget's coordinates.
    QRectF barRect() const { return barRect(QSizeF(size())); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void followParent();
    bool isOnBar(const QPointF &windowPosition) const;
    void setHovered(bool hovered);
    void hidePopover();

    engine::BinaryMessenger &m_messenger;
    bool m_pressedOnBar = false;
    bool m_hovered = false;
};

} // namespace quorvel::app
