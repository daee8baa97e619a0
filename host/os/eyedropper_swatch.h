#pragma once

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QWidget>

#include <optional>

namespace quorvel::host {

// The swatch of a live eyedropper pick: a small window beside the pointer that shows the colour under it, in a grey
// frame with a thin ring through which the screen shows. It lies above every window, outside the window manager's
// placement, and takes no input: clicks and the pointer go through it to what lies below.
class EyedropperSwatch : public QWidget {
    Q_OBJECT
public:
    // Where a screen lies: `logical` as Qt places it, `ratio` device pixels per pixel. Qt keeps a screen's corner
    // where the window system has it and scales what lies beyond it.
    struct Screen {
        QRect logical;
        qreal ratio = 1.0;

        QRect physical() const;
        bool operator==(const Screen &) const = default;
    };

    explicit EyedropperSwatch(QWidget *parent = nullptr);

    // Shows the swatch for a pointer at this physical pixel of the desktop, filled with `color`.
    void follow(QPoint pointer, const QColor &color);
    QColor color() const { return m_color; }

    // The screen that holds a physical pixel, else the nearest one; none without screens.
    static std::optional<Screen> screenAt(const QList<Screen> &screens, QPoint physical);
    // Where the swatch stands, in logical pixels of the desktop, for a pointer at a physical pixel of `screen`
    // (EyedropperOverlay::swatchRect on that screen).
    static QRectF placeFor(const Screen &screen, QPoint physical);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void fitTo(qreal ratio);

    QColor m_color = Qt::white;
    qreal m_ratio = 0;
};

} // namespace quorvel::host
