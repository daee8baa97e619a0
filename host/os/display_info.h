#pragma once

#include <QList>
#include <QPoint>
#include <QRect>

#include <optional>

class QWidget;

namespace quorvel::host {

// The screens as the host measures them: work areas, DPI, the pointer and the main window's
// rectangle, all in physical pixels. Conversion to the toolkit's own coordinates happens only here.
class DisplayInfo {
public:
    virtual ~DisplayInfo() = default;

    // The work area of every monitor (the screen minus panels and docks).
    virtual QList<QRect> workAreas() const = 0;
    virtual QRect primaryWorkArea() const = 0;
    // The DPI of the monitor nearest a point, and of the monitor showing a window; 0 when unknown.
    virtual unsigned dpiAt(const QPoint &point) const = 0;
    virtual unsigned dpiOf(const QWidget &window) const = 0;
    virtual QPoint cursorPosition() const = 0;

    // A top-level window's rectangle; nothing when it cannot be read.
    virtual std::optional<QRect> windowRect(const QWidget &window) const = 0;
    virtual void setWindowRect(QWidget &window, const QRect &rect) const = 0;
};

} // namespace quorvel::host
