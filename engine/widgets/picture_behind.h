#pragma once

#include <QImage>

class QWidget;

namespace quorvel::engine {

// What lies behind `widget` within its ancestor `from` (the window when none is given), unblurred, at the given
// device pixel ratio: from `from` down to the widget, each ancestor's own painting, then that of its children that are
// stacked below the next widget on the way down. Only a window paints its background; outside what `from` and those
// children paint the picture is transparent.
QImage pictureBehind(const QWidget &widget, qreal devicePixelRatio, const QWidget *from = nullptr);

} // namespace quorvel::engine
