#pragma once

#include <QPointF>
#include <QWidget>

#include <functional>
#include <optional>

namespace quorvel::app {

// The strip along the top of the borderless window by which the user moves it. The overlay watches the presses,
// moves and releases that reach its window without taking them: the widgets beneath get every one of them. A press
// of the primary button inside the strip (outside the left and right exclusions and outside every rectangle of
// WindowDragExclusionRegistry) makes a drag pending; once the pointer has moved dragThreshold pixels from the press,
// onStartDrag is called, once per press. Release cancels. The overlay itself draws nothing and takes no input.
class WindowDragOverlay : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal kDefaultDragThreshold = 6.0;

    explicit WindowDragOverlay(std::function<void()> onStartDrag, QWidget *parent = nullptr);
    ~WindowDragOverlay() override;

    void setLeftExclusion(qreal pixels) { m_leftExclusion = pixels; }
    void setRightExclusion(qreal pixels) { m_rightExclusion = pixels; }
    void setDragThreshold(qreal pixels) { m_dragThreshold = pixels; }
    qreal leftExclusion() const { return m_leftExclusion; }
    qreal rightExclusion() const { return m_rightExclusion; }
    qreal dragThreshold() const { return m_dragThreshold; }

    bool isDragPending() const { return m_isDragPending; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Positions are in the window's coordinates.
    void handlePointerDown(const QPointF &windowPosition, Qt::MouseButtons buttons);
    void handlePointerMove(const QPointF &windowPosition);
    void cancelPendingDrag();

    std::function<void()> m_onStartDrag;
    qreal m_leftExclusion = 0.0;
    qreal m_rightExclusion = 0.0;
    qreal m_dragThreshold = kDefaultDragThreshold;
    bool m_isDragPending = false;
    // In the overlay's own coordinates.
    std::optional<QPointF> m_pressPosition;
};

} // namespace quorvel::app
