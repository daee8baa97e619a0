#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <optional>

namespace quorvel::host {

// The full-screen overlay of a region capture: the desktop frozen as it was when the capture began, dimmed, with the
// region being dragged shown clear in a thin frame and its size in pixels beside it. A drag with the left button
// picks the region; Escape or the right button cancels; a click that drags nothing waits for a drag.
//
// The overlay covers the whole desktop (every monitor) above every window, outside the window manager's
// placement, and holds the keyboard and the mouse while it is shown.
class RegionSelectionOverlay : public QWidget {
    Q_OBJECT
public:
    // `desktop` is the frozen picture of the desktop's rectangle `area` (logical pixels of the virtual desktop), at
    // the picture's device pixel ratio.
    RegionSelectionOverlay(QImage desktop, QRect area, QWidget *parent = nullptr);

    // Shows the overlay over the whole area and takes the keyboard and the mouse.
    void cover();

    // The region between the two corners of a drag: from the smaller to the larger coordinates, as wide and as high
    // as the pointer moved.
    static QRect selectionBetween(QPoint from, QPoint to);
    // The pixels of a region of the overlay (logical pixels) in the frozen picture, at its full resolution.
    QImage pixelsOf(const QRect &region) const;

    // The region being dragged now, in the overlay's coordinates; none while nothing is dragged.
    std::optional<QRect> selection() const;
    QRect area() const { return m_area; }
    // The window system has given the overlay the keyboard and the mouse.
    bool holdsInput() const { return m_holdsInput; }

signals:
    // The left button was released after a drag over this region (the overlay's coordinates).
    void picked(QRect region);
    void cancelled();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // The window system gives the keyboard and the mouse only once the window is on the screen: a few tries.
    void grabInput();

    QImage m_desktop;
    QRect m_area;
    std::optional<QPoint> m_anchor;
    QPoint m_pointer;
    QTimer m_grabRetry;
    int m_grabTries = 0;
    bool m_holdsInput = false;
};

} // namespace quorvel::host
