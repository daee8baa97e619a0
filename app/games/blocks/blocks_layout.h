#pragma once

#include <QRectF>

namespace quorvel::app {

// Where the screen of Blocks draws its parts, in logical pixels of its body: the well, and the side panel's stats
// box, next box and control button. 600 pixels or wider: a 170-pixel gap, the well centred in the remaining width, a
// 30-pixel gap and a panel 140 wide; narrower: the well, a 15-pixel gap and a panel 120 wide, centred together.
struct BlocksLayout {
    static constexpr int kCell = 25;
    static constexpr int kWellWidth = 250;
    static constexpr int kWellHeight = 600;
    static constexpr int kWideFrom = 600;
    static constexpr int kMargin = 10;
    static constexpr int kBoxHeight = 93;
    static constexpr int kButtonHeight = 40;
    // The height the body needs; a shorter body scrolls.
    static constexpr int kContentHeight = kWellHeight + 2 * kMargin;

    bool wide = false;
    QRectF well;
    QRectF stats;
    QRectF next;
    QRectF button;

    static BlocksLayout forWidth(int width);

    // The rectangle of the well's cell (row, column).
    QRectF cell(int row, int column) const;
};

} // namespace quorvel::app
