#pragma once

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRectF>
#include <QWidget>

namespace quorvel::app {

class PixelWormGame;

// The body of the Pixel Worm screen, painted from the rules: the row of score, length and speed, then the square
// board of 25 x 25 cells (the head and the food glowing) and, while paused, the pause notice over the board.
class PixelWormBoard : public QWidget {
    Q_OBJECT

public:
    static constexpr int kScoreGap = 30;
    static constexpr int kBottomGap = 20;
    static constexpr qreal kBorderWidth = 2;
    static constexpr qreal kBoardRadius = 8;
    static constexpr qreal kCellMargin = 0.5;
    static constexpr qreal kCellRadius = 2;

    static inline const QColor kHeadColor{0xFF8BC34A};
    static inline const QColor kBodyColor{0xFF4CAF50};
    static inline const QColor kFoodColor{0xFFF44336};

    explicit PixelWormBoard(const PixelWormGame &game, QWidget *parent = nullptr);

    // The board's square in this widget: the largest one that fits below the score row and its gap and above the
    // bottom gap, centred.
    QRectF boardRect() const;
    // The texts of the score row, left to right.
    QStringList scoreTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int scoreRowHeight() const;
    void paintScoreRow(QPainter &painter) const;
    void paintBoard(QPainter &painter, const QRectF &board);
    void paintPauseNotice(QPainter &painter, const QRectF &board) const;
    // The soft shadow of a cell of `size` in a colour, made once per colour, size and pixel ratio.
    const QImage &glow(const QColor &color, qreal size, qreal pixelRatio);
    // A coloured cell stamped from an image made once per colour, size and sub-pixel place.
    void drawStamp(QPainter &painter, const QColor &color, const QRectF &rect);

    const PixelWormGame &m_game;
    QHash<QString, QImage> m_glows;
    QHash<QString, QImage> m_stamps;
    qreal m_stampSide = 0;
    qreal m_stampScale = 0;
};

} // namespace quorvel::app
