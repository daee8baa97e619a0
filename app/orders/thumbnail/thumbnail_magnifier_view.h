#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace quorvel::app {

// The magnifier's circle over the window: a dark disc with a soft shadow, holding the picture clipped to it and
// panned by the pointer's place over the thumbnail. It comes in over 200 ms and lets the pointer through.
class ThumbnailMagnifierView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryMs = 200;
    // Room around the circle for its shadow.
    static constexpr int kShadowMargin = 12;

    // `circle` is the circle's bounding square in the window's coordinates.
    ThumbnailMagnifierView(QWidget *window, QRect circle);

    // The picture and the size it is panned with (none or empty: the whole picture fitted inside).
    void setPicture(const QImage &picture, std::optional<QSize> size);
    // The pointer over the thumbnail (the thumbnail's coordinates) that chooses the part shown.
    void setPointer(QPointF pointer);
    // Ends the entry at once.
    void finishEntry();

    QRect circle() const { return m_circle; }
    // Where the picture is drawn within the circle's square.
    QRectF pictureRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRect m_circle;
    QImage m_picture;
    std::optional<QSize> m_size;
    QPointF m_pointer;
    qreal m_entry = 0.0; // 0 … 1
    QVariantAnimation *m_animation;
};

} // namespace quorvel::app
