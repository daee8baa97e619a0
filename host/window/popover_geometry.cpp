#include "host/window/popover_geometry.h"

#include "host/os/registry_store.h"
#include "host/registry_names.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace quorvel::host {

namespace {

struct SizeRow {
    unsigned dpi;
    int width;
    int fullHeight;
    int compactHeight;
};

constexpr std::array<SizeRow, 9> kNormalTable{{
    {96, 428, 700, 57},
    {120, 535, 871, 71},
    {144, 640, 1045, 85},
    {168, 747, 1218, 99},
    {192, 853, 1393, 113},
    {216, 959, 1566, 127},
    {240, 1100, 1790, 145},
    {288, 1279, 2100, 169},
    {336, 1489, 2431, 197},
}};

// One height serves as both the full and the compact height.
constexpr std::array<SizeRow, 9> kConfiguratorTable{{
    {96, 700, 900, 900},
    {120, 800, 1050, 1050},
    {144, 900, 1300, 1300},
    {168, 1200, 1500, 1500},
    {192, 1300, 1700, 1700},
    {216, 1400, 1900, 1900},
    {240, 1500, 2100, 2100},
    {288, 1700, 2500, 2500},
    {336, 1900, 2900, 2900},
}};

int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

int rightOf(const QRect &rect)
{
    return rect.x() + rect.width();
}

int bottomOf(const QRect &rect)
{
    return rect.y() + rect.height();
}

// A rectangle of that size whose centre is the work area's (rounded toward its top-left corner).
QRect centredIn(const QRect &workArea, const QSize &size)
{
    return QRect(workArea.x() + (workArea.width() - size.width()) / 2,
                 workArea.y() + (workArea.height() - size.height()) / 2, size.width(), size.height());
}

// The same on 64 bits, for rectangles that need not lie on any screen.
qint64 wideRight(const QRect &rect)
{
    return qint64(rect.x()) + rect.width();
}

qint64 wideBottom(const QRect &rect)
{
    return qint64(rect.y()) + rect.height();
}

QRect fromEdges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// A rectangle by its four edges, on 64 bits: left, top, right, bottom.
using Edges = std::array<qint64, 4>;

// A scaled edge, rounded half away from zero and kept within a range that no sum of two edges can leave.
qint64 roundEdge(double value)
{
    constexpr double kFarthest = double(qint64(1) << 40);
    return std::llround(std::clamp(value, -kFarthest, kFarthest));
}

bool overlaps(const Edges &rect, const QRect &area)
{
    return rect[2] > area.x() && rect[0] < wideRight(area) && rect[3] > area.y() && rect[1] < wideBottom(area);
}

// rect at its size, or the work area's where it is larger, moved the least that puts it wholly inside.
QRect movedInside(const Edges &rect, const QRect &area)
{
    const qint64 width = std::min<qint64>(rect[2] - rect[0], area.width());
    const qint64 height = std::min<qint64>(rect[3] - rect[1], area.height());
    const qint64 left = std::clamp<qint64>(rect[0], area.x(), wideRight(area) - width);
    const qint64 top = std::clamp<qint64>(rect[1], area.y(), wideBottom(area) - height);
    return QRect(int(left), int(top), int(width), int(height));
}

// Squared distance between two rectangles; 0 when they touch or overlap.
qint64 distanceSquared(const QRect &a, const QRect &b)
{
    const qint64 dx = std::max({qint64(0), b.x() - wideRight(a), a.x() - wideRight(b)});
    const qint64 dy = std::max({qint64(0), b.y() - wideBottom(a), a.y() - wideBottom(b)});
    return dx * dx + dy * dy;
}

qint64 overlapArea(const QRect &a, const QRect &b)
{
    const qint64 w = std::min(wideRight(a), wideRight(b)) - std::max(a.x(), b.x());
    const qint64 h = std::min(wideBottom(a), wideBottom(b)) - std::max(a.y(), b.y());
    return w > 0 && h > 0 ? w * h : 0;
}

bool liesInside(const QRect &rect, const QRect &area)
{
    return rect.x() >= area.x() && rect.y() >= area.y() && wideRight(rect) <= wideRight(area) &&
           wideBottom(rect) <= wideBottom(area);
}

// Of rect moved by each offset, the one of the shortest move that lies inside the work area.
std::optional<QRect> shortestMoveInside(const QRect &rect, std::initializer_list<QPoint> offsets, const QRect &workArea)
{
    std::optional<QRect> best;
    qint64 bestLength = 0;
    for (const QPoint &offset : offsets) {
        const QRect moved = rect.translated(offset);
        const qint64 length = std::abs(qint64(offset.x())) + std::abs(qint64(offset.y()));
        if (liesInside(moved, workArea) && (!best || length < bestLength)) {
            best = moved;
            bestLength = length;
        }
    }
    return best;
}

} // namespace

int PopoverGeometry::scaleToDpi(int value, unsigned dpi)
{
    return roundHalfAway(static_cast<double>(dpi) / 96.0 * value);
}

PopoverGeometry::PanelSize PopoverGeometry::applySizeTable(unsigned dpi, Mode mode)
{
    const auto &table = mode == Mode::Normal ? kNormalTable : kConfiguratorTable;
    const auto distance = [dpi](unsigned rowDpi) { return dpi > rowDpi ? dpi - rowDpi : rowDpi - dpi; };
    const SizeRow *best = &table.front();
    unsigned bestDistance = distance(best->dpi);
    for (const SizeRow &row : table) {
        if (distance(row.dpi) < bestDistance) {
            best = &row;
            bestDistance = distance(row.dpi);
        }
    }
    return {best->width, best->fullHeight, best->compactHeight};
}

QRect PopoverGeometry::workAreaFor(const QRect &window, const QList<QRect> &workAreas, const QRect &primary)
{
    if (workAreas.isEmpty())
        return primary;
    QRect best = workAreas.front();
    qint64 bestOverlap = -1;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (const QRect &area : workAreas) {
        const qint64 overlap = overlapArea(window, area);
        const qint64 distance = distanceSquared(window, area);
        if (overlap > bestOverlap || (overlap == 0 && bestOverlap == 0 && distance < bestDistance)) {
            best = area;
            bestOverlap = overlap;
            bestDistance = distance;
        }
    }
    return best;
}

QRect PopoverGeometry::defaultRect(const QRect &workArea, const PanelSize &size, unsigned dpi)
{
    const int margin = scaleToDpi(kMargin, dpi);
    const int right = rightOf(workArea) - margin;
    const int top = workArea.y() + margin;
    return fromEdges(right - size.width, top, right, top + size.fullHeight);
}

PopoverGeometry::SavedGeometry PopoverGeometry::loadSavedGeometry(const RegistryStore &store, unsigned dpi,
                                                                  const PanelSize &size, const QRect &workArea)
{
    namespace names = registry_names;
    SavedGeometry result;
    const auto left = store.readDWord(names::kHostKey, names::kWindowLeft);
    const auto top = store.readDWord(names::kHostKey, names::kWindowTop);
    const auto right = store.readDWord(names::kHostKey, names::kWindowRight);
    const auto bottom = store.readDWord(names::kHostKey, names::kWindowBottom);
    const auto logical = store.readDWord(names::kHostKey, names::kWindowRectLogical);
    const unsigned savedDpi = store.readDWord(names::kHostKey, names::kWindowDpi).value_or(0);
    if (const auto hotkey = store.readDWord(names::kHostKey, names::kHotkeyEnabled))
        result.hotkeyEnabled = *hotkey != 0;

    if (!left || !top || !right || !bottom)
        return result;
    // The DWORDs hold signed coordinates: left of or above the primary monitor they are negative.
    Edges edges{static_cast<qint32>(*left), static_cast<qint32>(*top), static_cast<qint32>(*right),
                static_cast<qint32>(*bottom)};
    if (edges[2] <= edges[0] || edges[3] <= edges[1])
        return result;

    if (logical.value_or(0) != 0) {
        for (qint64 &edge : edges)
            edge = roundEdge(static_cast<double>(dpi) / 96.0 * edge);
    } else {
        unsigned sourceDpi = savedDpi;
        if (sourceDpi == 0) {
            // No DPI stored: estimate it from the rectangle's size against the 96-DPI-relative table row.
            const double ratio = (static_cast<double>(edges[3] - edges[1]) / size.fullHeight +
                                  static_cast<double>(edges[2] - edges[0]) / size.width) *
                                 0.5;
            sourceDpi = ratio >= 0.75 && ratio <= 3.0 ? static_cast<unsigned>(roundHalfAway(ratio * 96.0)) : dpi;
        }
        const double factor = static_cast<double>(dpi) / sourceDpi;
        for (qint64 &edge : edges)
            edge = roundEdge(edge * factor);
    }

    // A rectangle that reaches into the work area is moved wholly inside it, however little of it was there: a
    // sliver of a panel is no place to leave it. One outside the work area, or scaled down to nothing, gives way
    // to the default rectangle.
    const bool usable = edges[2] > edges[0] && edges[3] > edges[1] && overlaps(edges, workArea);
    result.rect = usable ? movedInside(edges, workArea) : defaultRect(workArea, size, dpi);
    return result;
}

void PopoverGeometry::saveWindowRect(RegistryStore &store, const QRect &rect, unsigned dpi)
{
    namespace names = registry_names;
    if (dpi == 0)
        dpi = kDefaultDpi; // an unreadable DPI counts as 96, as everywhere else
    const double factor = 96.0 / dpi;
    const auto logical = [factor](int edge) {
        return RegistryStore::Value::dword(static_cast<quint32>(roundHalfAway(edge * factor)));
    };
    // One write of all six: a drag saves on every move.
    store.writeAll(names::kHostKey, {{names::kWindowLeft, logical(rect.x())},
                                     {names::kWindowTop, logical(rect.y())},
                                     {names::kWindowRight, logical(rightOf(rect))},
                                     {names::kWindowBottom, logical(bottomOf(rect))},
                                     {names::kWindowDpi, RegistryStore::Value::dword(dpi)},
                                     {names::kWindowRectLogical, RegistryStore::Value::dword(1)}});
}

std::optional<QRect> PopoverGeometry::snapToCorner(const QRect &rect, const QRect &workArea, unsigned dpi)
{
    const int margin = scaleToDpi(kMargin, dpi);
    const int reach = scaleToDpi(kSnapDistance, dpi);
    const int leftEdge = workArea.x() + margin;
    const int rightEdge = rightOf(workArea) - margin - rect.width();
    const int topEdge = workArea.y() + margin;
    const int bottomEdge = bottomOf(workArea) - margin - rect.height();
    const std::array<QPoint, 4> candidates{QPoint(leftEdge, topEdge), QPoint(rightEdge, topEdge),
                                           QPoint(leftEdge, bottomEdge), QPoint(rightEdge, bottomEdge)};
    std::optional<QPoint> best;
    int bestSum = 0;
    for (const QPoint &candidate : candidates) {
        const int dx = std::abs(rect.x() - candidate.x());
        const int dy = std::abs(rect.y() - candidate.y());
        if (dx > reach || dy > reach)
            continue;
        if (!best || dx + dy < bestSum) {
            best = candidate;
            bestSum = dx + dy;
        }
    }
    if (!best)
        return std::nullopt;
    return QRect(*best, rect.size());
}

std::optional<QRect> PopoverGeometry::moveToCorner(int commandId, const QSize &size, const QRect &workArea,
                                                   unsigned dpi)
{
    const int margin = scaleToDpi(kMargin, dpi);
    const int left = workArea.x() + margin;
    const int right = rightOf(workArea) - margin - size.width();
    const int top = workArea.y() + margin;
    const int bottom = bottomOf(workArea) - margin - size.height();
    switch (commandId) {
    case kTopRight:
        return QRect(QPoint(right, top), size);
    case kBottomRight:
        return QRect(QPoint(right, bottom), size);
    case kTopLeft:
        return QRect(QPoint(left, top), size);
    case kBottomLeft:
        return QRect(QPoint(left, bottom), size);
    default:
        return std::nullopt;
    }
}

QRect PopoverGeometry::resizedKeepingNearerEdge(const QRect &rect, int width, int height, const QRect &workArea)
{
    const bool keepBottom = std::abs(rect.y() - workArea.y()) > std::abs(bottomOf(workArea) - bottomOf(rect));
    const int top = keepBottom ? bottomOf(rect) - height : rect.y();
    return QRect(rect.x(), top, width, height);
}

bool PopoverGeometry::isFullHeight(const QRect &rect, const PanelSize &size)
{
    return rect.height() > (size.compactHeight + size.fullHeight) / 2;
}

bool PopoverGeometry::hasCompactSize(const QRect &rect, const PanelSize &size)
{
    const auto near = [](int value, int expected) { return 4 * std::abs(qint64(value) - expected) <= expected; };
    return near(rect.width(), size.width) && near(rect.height(), size.compactHeight);
}

QRect PopoverGeometry::panelRect(const QRect &rect, const PanelSize &size, const QRect &workArea)
{
    const int height = hasCompactSize(rect, size) ? size.compactHeight : size.fullHeight;
    const QRect resized = resizedKeepingNearerEdge(rect, size.width, height, workArea);
    const int left = std::max(workArea.x(), std::min(resized.x(), rightOf(workArea) - size.width));
    const int top = std::max(workArea.y(), std::min(resized.y(), bottomOf(workArea) - height));
    return QRect(left, top, size.width, height);
}

QRect PopoverGeometry::rectForDpiChange(const QRect &rect, const PanelSize &oldSize, const PanelSize &newSize,
                                        const QRect &workArea)
{
    const int height = isFullHeight(rect, oldSize) ? newSize.fullHeight : newSize.compactHeight;
    return resizedKeepingNearerEdge(rect, newSize.width, height, workArea);
}

QRect PopoverGeometry::configuratorFirstRect(const QRect &workArea, unsigned dpi)
{
    const QSize size(scaleToDpi(kConfiguratorFirstSize.width(), dpi), scaleToDpi(kConfiguratorFirstSize.height(), dpi));
    return fitToWorkArea(centredIn(workArea, size), workArea);
}

QRect PopoverGeometry::configuratorRect(const QRect &workArea, const PanelSize &size)
{
    const QSize fitted(std::min(size.width, workArea.width()), std::min(size.fullHeight, workArea.height()));
    return centredIn(workArea, fitted);
}

QRect PopoverGeometry::animationRect(const QRect &start, const QRect &target, qint64 elapsedMs, qint64 durationMs)
{
    const double progress = durationMs <= 0 ? 1.0 : std::clamp(static_cast<double>(elapsedMs) / durationMs, 0.0, 1.0);
    const double eased = 1.0 - std::pow(1.0 - progress, 3);
    const auto between = [eased](int from, int to) { return static_cast<int>(from + (to - from) * eased); };
    return QRect(between(start.x(), target.x()), between(start.y(), target.y()), between(start.width(), target.width()),
                 between(start.height(), target.height()));
}

int PopoverGeometry::resizeBand(unsigned dpi, int systemFrame)
{
    return std::max(scaleToDpi(kResizeBand, dpi), systemFrame);
}

Qt::Edges PopoverGeometry::resizeEdges(const QRect &window, const QPoint &point, int band)
{
    const bool top = point.y() < window.y() + band;
    const bool bottom = point.y() >= bottomOf(window) - band;
    const bool left = point.x() < window.x() + band;
    const bool right = point.x() >= rightOf(window) - band;
    Qt::Edges edges;
    if (top)
        edges |= Qt::TopEdge;
    else if (bottom)
        edges |= Qt::BottomEdge;
    if (left)
        edges |= Qt::LeftEdge;
    else if (right)
        edges |= Qt::RightEdge;
    return edges;
}

QRect PopoverGeometry::fitToWorkArea(const QRect &rect, const QRect &workArea)
{
    const int width = std::min(rect.width(), workArea.width());
    const int height = std::min(rect.height(), workArea.height());
    const int left = std::clamp(rect.x(), workArea.x(), rightOf(workArea) - width);
    const int top = std::clamp(rect.y(), workArea.y(), bottomOf(workArea) - height);
    return QRect(left, top, width, height);
}

QRect PopoverGeometry::clearOfIcon(const QRect &rect, const QRect &icon, const QRect &workArea, unsigned dpi)
{
    const int margin = scaleToDpi(kMargin, dpi);
    if (icon.isEmpty() || overlapArea(rect.adjusted(-margin, -margin, margin, margin), icon) == 0)
        return rect;
    const QPoint down(0, bottomOf(icon) + margin - rect.y());
    const QPoint up(0, icon.y() - margin - bottomOf(rect));
    if (const auto moved = shortestMoveInside(rect, {down, up}, workArea))
        return *moved;
    const QPoint left(icon.x() - margin - rightOf(rect), 0);
    const QPoint right(rightOf(icon) + margin - rect.x(), 0);
    return shortestMoveInside(rect, {left, right}, workArea).value_or(rect);
}

} // namespace quorvel::host
