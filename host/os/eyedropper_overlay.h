#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <optional>

class QPainter;
class QScreen;

namespace quorvel::host {

// The overlay of a screen during an eyedropper pick: the screen frozen as it was when the pick began, a cross-hair
// cursor, and beside the pointer a small swatch of the colour under it. It lies above every window, outside the
// window manager's placement; the overlay that holds the input takes the keyboard and the mouse, so no other window
// sees a key or a click until the pick ends. Every key but Escape does nothing.
//
// The overlay reports the pointer in global coordinates: the one that holds the input hears of it over every screen.
class EyedropperOverlay : public QWidget {
    Q_OBJECT
public:
    // The swatch, in physical pixels of the screen: its size, its place beside the pointer, and how far it jumps to
    // the other side near the screen's right and bottom edges.
    static constexpr int kSwatchSize = 60;
    static constexpr int kSwatchOffset = 20;
    static constexpr int kSwatchJump = 80;
    // The ring inside the swatch through which the desktop shows, in physical pixels from the swatch's corner: from
    // kRingOuter, kRingWidth wide, to kRingEnd; the colour fills what it holds, the frame's grey the rest.
    static constexpr int kRingOuter = 3;
    static constexpr int kRingWidth = 2;
    static constexpr int kRingEnd = 56;
    static QColor frameColor() { return QColor(0x46, 0x46, 0x46); }

    // `grab` is the picture of the screen's whole area, at its device pixel ratio.
    EyedropperOverlay(QScreen *screen, QImage grab, QWidget *parent = nullptr);

    // Shows the overlay over its screen; with `holdInput` it also takes the keyboard and the mouse.
    void cover(bool holdInput);
    // The pointer stands at this point of the overlay (logical pixels), or on another screen.
    void setPointer(std::optional<QPointF> point);
    std::optional<QPointF> pointer() const { return m_pointer; }
    // The colour of the screen's picture at a point of the overlay.
    QColor colorAt(QPointF point) const { return colorAt(m_grab, point); }
    // The window system has given this overlay the keyboard and the mouse.
    bool holdsInput() const { return m_holdsInput; }

    // Where the swatch stands for a pointer at `pointer` on a screen of `screen` logical pixels at `ratio` device
    // pixels per pixel, in logical pixels: 20 physical pixels right of and below the pointer, 80 to its left near the
    // right edge and 80 above it near the bottom edge, and never past the screen's left or top edge.
    static QRectF swatchRect(QPointF pointer, QSizeF screen, qreal ratio);
    // The colour of the physical pixel under a point (logical pixels) of a picture at its device pixel ratio; a point
    // outside takes the nearest pixel.
    static QColor colorAt(const QImage &grab, QPointF point);

signals:
    // The pointer moved to this point of the virtual desktop (logical pixels).
    void pointerMoved(QPointF global);
    // The left button went down at this point of the virtual desktop.
    void leftPressed(QPointF global);
    // Escape or the right button.
    void cancelled();
    // The window system would not give the keyboard and the mouse to the overlay that should hold them.
    void inputRefused();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    // The window system gives the keyboard and the mouse only once the window is on the screen: a few tries.
    void grabInput();
    QRectF swatch() const;
    void paintSwatch(QPainter &painter, const QRectF &swatch) const;

    QImage m_grab;
    qreal m_ratio = 1.0;
    std::optional<QPointF> m_pointer;
    QTimer m_grabRetry;
    int m_grabTries = 0;
    bool m_wantsInput = false;
    bool m_holdsInput = false;
};

} // namespace quorvel::host
