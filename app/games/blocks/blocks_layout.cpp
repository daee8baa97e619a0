#include "app/games/blocks/blocks_layout.h"

namespace quorvel::app {

BlocksLayout BlocksLayout::forWidth(int width)
{
    BlocksLayout layout;
    layout.wide = width >= kWideFrom;
    const double gap = layout.wide ? 20 : 15;
    const double panelWidth = layout.wide ? 140 : 120;
    double wellLeft = 0;
    double panelLeft = 0;
    if (layout.wide) {
        const double remaining = width - 170.0 - 30.0 - panelWidth;
        wellLeft = 170.0 + (remaining - kWellWidth) / 2;
        panelLeft = width - panelWidth;
    } else {
        wellLeft = (width - (kWellWidth + 15.0 + panelWidth)) / 2;
        panelLeft = wellLeft + kWellWidth + 15.0;
    }
    const double top = kMargin;
    layout.well = QRectF(wellLeft, top, kWellWidth, kWellHeight);
    layout.stats = QRectF(panelLeft, top, panelWidth, kBoxHeight);
    layout.next = QRectF(panelLeft, layout.stats.bottom() + gap, panelWidth, kBoxHeight);
    layout.button = QRectF(panelLeft, layout.next.bottom() + gap, panelWidth, kButtonHeight);
    return layout;
}

QRectF BlocksLayout::cell(int row, int column) const
{
    return QRectF(well.left() + column * kCell, well.top() + row * kCell, kCell, kCell);
}

} // namespace quorvel::app
