#pragma once

#include <QColor>
#include <QString>

namespace quorvel::app {

// The style sheets that more than one screen sets, with their colours from AppColors.
class AppStyleSheets {
public:
    // A widget's text colour alone.
    static QString textColor(const QColor &color);
    // A label's text colour over whatever lies below it.
    static QString transparentText(const QColor &color);
    // The application's own sheet, set on the root: selections, filled, flat and tool buttons and ticked boxes in
    // the primary colour, with its lighter tones for hover and press; the dark tool tips of every widget below it.
    static QString root(const QColor &primary);
    // The tick of a ticked check box on the primary colour, as a style sheet's "image" property: white or near-black,
    // whichever reads on it.
    static QString checkMark(const QColor &primary);
    // The tick boxes of a check box on a dark card: an empty box in a light outline, and a ticked one filled with
    // `fill`, its tick in the mark that reads on that fill.
    static QString checkBoxOnDark(const QColor &fill);
    // A thin vertical scroll bar, without arrows or a track, for the scroll area `selector` names (for example
    // "QScrollArea#ordersList"): a rounded handle in the colour.
    static QString thinScrollBar(const QString &selector, const QColor &handle);
};

} // namespace quorvel::app
