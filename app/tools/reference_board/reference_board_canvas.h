#pragma once

#include "app/tools/reference_board/scaled_image_painter.h"

#include <QWidget>

namespace quorvel::app {

class ReferenceBoardState;

// The board itself: the dark ground, every picture in the store's order, the selected picture's frame and handles, and
// the deletion layer over pictures being held. Pointer input goes to the state in board coordinates.
class ReferenceBoardCanvas : public QWidget {
    Q_OBJECT
public:
    explicit ReferenceBoardCanvas(ReferenceBoardState &state, QWidget *parent = nullptr);

    const ScaledImagePainter &imagePainter() const { return m_painter; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void paintSelection(QPainter &painter, const QRectF &rect);
    void paintDeletion(QPainter &painter, const QRectF &rect, double progress);

    ReferenceBoardState &m_state;
    ScaledImagePainter m_painter;
};

} // namespace quorvel::app
