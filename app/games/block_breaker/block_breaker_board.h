#pragma once

#include "app/games/block_breaker/block_breaker_painter.h"

#include <QWidget>

namespace quorvel::app {

class BlockBreakerGame;

// Block Breaker's body: the row of score, lives and level, a 30-pixel gap and the field centred below, scaled to the
// window. Steers the game from the pointer over the field and from the keys.
class BlockBreakerBoard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kGap = 30;

    explicit BlockBreakerBoard(BlockBreakerGame &game, QWidget *parent = nullptr);

    // The field's scale in a window of this size: fitted to the width in a narrow window, otherwise to the height,
    // at most 1.2.
    static qreal fieldScale(const QSizeF &window);
    qreal scale() const;
    // The field's box on screen, in this widget's coordinates.
    QRectF fieldRect() const;

    void setPaddlePulse(qreal pulse);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Something the player did changed the game.
    void played();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    int rowHeight() const;
    QSize windowSize() const;

    BlockBreakerGame &m_game;
    BlockBreakerPainter m_painter;
    qreal m_pulse = 0;
    bool m_pressedOnField = false;
};

} // namespace quorvel::app
