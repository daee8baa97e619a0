#pragma once

#include <QHash>
#include <QMap>
#include <QPointF>
#include <QRectF>

#include <functional>

class QObject;
class QWidget;

namespace quorvel::app {

// The areas of the window where a press must never start a window drag, each kept under the object that owns it
// (WindowDragExclusionTracker keeps a widget's rectangle here). Rectangles are in window coordinates, logical
// pixels. One instance for the life of the application; use from the UI thread.
class WindowDragExclusionRegistry {
public:
    static WindowDragExclusionRegistry &instance();

    // Stores or replaces the owner's rectangle.
    void updateRegion(const QObject *owner, const QRectF &rect);
    // The widget's own rectangle in its window, under itself; nothing while it is hidden or empty.
    void updateRegion(const QWidget *widget);
    // Removes the owner's rectangle, if it has one.
    void removeRegion(const QObject *owner);
    // True when a stored rectangle holds the point: left <= x < right and top <= y < bottom.
    bool shouldBlock(const QPointF &windowPoint) const;

    QRectF regionOf(const QObject *owner) const { return m_regions.value(owner); }
    bool hasRegion(const QObject *owner) const { return m_regions.contains(owner); }
    // Every stored rectangle under its owner.
    const QHash<const QObject *, QRectF> &regions() const { return m_regions; }

    // Calls the listener after each change of the stored rectangles, until it is removed by the id returned.
    int addListener(std::function<void()> listener);
    void removeListener(int id);

    // Test hook: forgets every rectangle.
    void clearForTests() { m_regions.clear(); }

private:
    WindowDragExclusionRegistry() = default;

    void notify();

    QHash<const QObject *, QRectF> m_regions;
    QMap<int, std::function<void()>> m_listeners;
    int m_nextListener = 0;
};

} // namespace quorvel::app
