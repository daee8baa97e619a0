#pragma once

#include <QColor>
#include <QHash>
#include <QPixmap>

class QPainter;
class QRectF;

namespace quorvel::app {

class BlocksGame;
struct BlocksLayout;

// Where the screen's three animations stand: the drop pulse (0 to 1, eased out), the clear animation (1 to 0, eased
// in and out) and the rotate wobble (0 to 1, elastic).
struct BlocksMotion {
    double drop = 0;
    double clear = 1;
    double rotate = 0;
};

// Draws the screen of Blocks: the well with its grid, the filled cells, the falling piece and the pause overlay, and
// the side panel's stats, next piece and control button. The glowing cells and the empty well are drawn once per
// colour and scale and kept.
class BlocksPainter {
public:
    static QColor wellFill();
    static QColor wellBorder();
    static QColor gridLine();
    static QColor pauseColor();
    static QColor resumeColor();
    // The control button's text for the game's state.
    static QString buttonLabel(const BlocksGame &game);

    void paint(QPainter &painter, const BlocksGame &game, const BlocksMotion &motion, const BlocksLayout &layout);

private:
    struct Glow {
        int spread;
        int blur;
    };

    void paintWell(QPainter &painter, const BlocksGame &game, const BlocksMotion &motion, const BlocksLayout &layout);
    void paintStats(QPainter &painter, const BlocksGame &game, const QRectF &box);
    void paintNext(QPainter &painter, const BlocksGame &game, const QRectF &box);
    void paintButton(QPainter &painter, const BlocksGame &game, const QRectF &button);
    // A glowing cell of the well, drawn at `cell` scaled by `scale` and turned by `angle` radians about its centre.
    void paintCell(QPainter &painter, const QRectF &cell, const QColor &color, const QColor &glow, Glow shape,
                   double scale, double angle);
    const QPixmap &cellSprite(const QColor &color, const QColor &glow, Glow shape, qreal ratio);
    const QPixmap &emptyWell(qreal ratio);

    QHash<QString, QPixmap> m_sprites;
    QPixmap m_emptyWell;
};

} // namespace quorvel::app
