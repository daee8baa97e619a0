#pragma once

#include <QColor>

#include <optional>

class QWidget;

namespace quorvel::app {

// The opaque ground a widget lies on, for the colours chosen to read on it (a field's placeholder, its focus rim).
// A widget that fills its background from its palette tells its ground by itself; one that paints its ground in its
// own paint event (a card drawn as a rounded shape) declares it, or what lies on it would be toned for whatever
// lies further below.
class PaintedGround {
public:
    // Declares the opaque colour `widget` paints its ground with (again whenever that colour changes).
    static void declare(QWidget *widget, const QColor &ground);
    // The ground below `widget`: that of the nearest widget above it (the widget itself not counted) that declares an
    // opaque ground or fills its background opaquely; nullopt when none does up to its window.
    static std::optional<QColor> below(const QWidget *widget);
};

} // namespace quorvel::app
