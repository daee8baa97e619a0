#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

namespace quorvel::host {

class RegistryStore;

// Where the panel stands and how large it is, as pure arithmetic over physical pixels and a DPI.
// Rectangles are physical screen pixels; a QRect's x() + width() is the edge the registry calls
// "right". Work areas come from the caller, so nothing here looks at a screen.
class PopoverGeometry {
public:
    enum class Mode { Normal, Configurator };

    // The panel's sizes for one DPI, physical pixels.
    struct PanelSize {
        int width = 0;
        int fullHeight = 0;
        int compactHeight = 0;
        bool operator==(const PanelSize &other) const = default;
    };

    // What the registry holds for the next start.
    struct SavedGeometry {
        std::optional<QRect> rect;         // nothing: no usable saved rectangle
        std::optional<bool> hotkeyEnabled; // nothing: the default (on) stays
    };

    static constexpr unsigned kDefaultDpi = 96;
    static constexpr int kMargin = 10;                        // 96-DPI logical pixels from the work area's edges
    static constexpr int kSnapDistance = 24;                  // 96-DPI logical pixels
    static constexpr int kResizeBand = 8;                     // 96-DPI logical pixels
    static constexpr QSize kConfiguratorFirstSize{900, 1200}; // 96-DPI logical pixels

    // Tray menu commands of the Position submenu.
    static constexpr int kTopRight = 1101;
    static constexpr int kBottomRight = 1102;
    static constexpr int kTopLeft = 1103;
    static constexpr int kBottomLeft = 1104;

    // A 96-DPI logical value at dpi, rounded half away from zero.
    static int scaleToDpi(int value, unsigned dpi);

    // The size table row nearest to dpi (a tie keeps the lower DPI).
    static PanelSize applySizeTable(unsigned dpi, Mode mode);

    // The work area of the monitor nearest the window (largest overlap, else the closest one);
    // primary when there are no work areas.
    static QRect workAreaFor(const QRect &window, const QList<QRect> &workAreas, const QRect &primary);

    // Top-right corner of the work area, one margin from both edges, at full height.
    static QRect defaultRect(const QRect &workArea, const PanelSize &size, unsigned dpi);

    // The saved rectangle and hot key flag read from the host key, converted to physical pixels at
    // dpi. A rectangle that reaches into the work area is moved wholly inside it (and shrunk to it where
    // larger); one off the work area becomes the default rectangle. Any coordinates the registry can hold
    // are taken without overflow.
    static SavedGeometry loadSavedGeometry(const RegistryStore &store, unsigned dpi, const PanelSize &size,
                                           const QRect &workArea);

    // Writes rect as 96-DPI logical pixels with the DPI and the logical flag.
    static void saveWindowRect(RegistryStore &store, const QRect &rect, unsigned dpi);

    // The corner that a dropped panel snaps to, or nothing when no corner is within the snap distance.
    static std::optional<QRect> snapToCorner(const QRect &rect, const QRect &workArea, unsigned dpi);

    // The rectangle of size at the corner a Position command names; nothing for another id.
    static std::optional<QRect> moveToCorner(int commandId, const QSize &size, const QRect &workArea, unsigned dpi);

    // rect at width by height with its left edge kept, and its top or bottom edge kept, whichever is
    // nearer the same edge of the work area (the top on a tie).
    static QRect resizedKeepingNearerEdge(const QRect &rect, int width, int height, const QRect &workArea);

    // Full or compact: rect counts as full when it is taller than halfway between the two heights.
    static bool isFullHeight(const QRect &rect, const PanelSize &size);

    // Whether rect has the compact panel's size: its width and height each within a quarter of the table's (which
    // covers a rectangle saved at another DPI of the same table row).
    static bool hasCompactSize(const QRect &rect, const PanelSize &size);

    // The panel where a remembered rectangle stood, at one of the panel's two sizes whatever size rect has: compact
    // when rect has the compact size, else full. The left edge is kept, and the top or bottom edge, whichever is
    // nearer the same edge of the work area; the panel is then moved the least that puts it inside the work area,
    // its top-left corner inside where the panel is larger.
    static QRect panelRect(const QRect &rect, const PanelSize &size, const QRect &workArea);

    // The panel after a DPI change from the old sizes to the new: left edge kept, table width, full or
    // compact as before, and the top or bottom edge kept, whichever is nearer its work-area edge.
    static QRect rectForDpiChange(const QRect &rect, const PanelSize &oldSize, const PanelSize &newSize,
                                  const QRect &workArea);

    // The configurator's first rectangle: centred on the work area and never larger than it.
    static QRect configuratorFirstRect(const QRect &workArea, unsigned dpi);
    // The configurator at its table row's size, as the first frame shows it: centred on the work area and never
    // larger than it.
    static QRect configuratorRect(const QRect &workArea, const PanelSize &size);

    // Where a resize animation from start to target stands after elapsedMs of durationMs, eased out
    // cubically; each of left, top, width and height truncated toward zero.
    static QRect animationRect(const QRect &start, const QRect &target, qint64 elapsedMs, qint64 durationMs);

    // The configurator's resizing band: the larger of 8 logical pixels and the system's frame width.
    static int resizeBand(unsigned dpi, int systemFrame);
    // The edges a press at point takes hold of: the corner when two edges are within the band, else
    // one edge, else none. Top wins over bottom and left over right in a window thinner than two bands.
    static Qt::Edges resizeEdges(const QRect &window, const QPoint &point, int band);

    // rect shrunk to fit the work area and moved inside it.
    static QRect fitToWorkArea(const QRect &rect, const QRect &workArea);

    // rect moved clear of the notification-area icon when it covers any of it or comes closer than one margin: the
    // least move straight down or up that leaves one margin between them and keeps rect wholly inside the work area,
    // else the least such move left or right (a tray lies along an edge: a move off its row clears the icons beside
    // ours too). rect as it is when it stays a margin away, when the icon is empty, or when no such place is inside
    // the work area.
    static QRect clearOfIcon(const QRect &rect, const QRect &icon, const QRect &workArea, unsigned dpi);
};

} // namespace quorvel::host
