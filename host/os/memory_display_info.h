#pragma once

#include "host/os/display_info.h"

namespace quorvel::host {

// Screens made up by a test: its work areas, one DPI for every monitor and a pointer it moves.
// Window rectangles are the widgets' own geometry, so one physical pixel is one Qt pixel.
class MemoryDisplayInfo : public DisplayInfo {
public:
    QList<QRect> workAreas() const override { return m_workAreas; }
    QRect primaryWorkArea() const override { return m_workAreas.value(0); }
    unsigned dpiAt(const QPoint &) const override { return m_dpi; }
    unsigned dpiOf(const QWidget &) const override { return m_dpi; }
    QPoint cursorPosition() const override { return m_cursor; }
    std::optional<QRect> windowRect(const QWidget &window) const override;
    void setWindowRect(QWidget &window, const QRect &rect) const override;

    void setWorkAreas(QList<QRect> areas) { m_workAreas = std::move(areas); }
    void setDpi(unsigned dpi) { m_dpi = dpi; }
    void setCursorPosition(QPoint position) { m_cursor = position; }
    // Makes the window's rectangle unreadable, as a destroyed native window's is.
    void setWindowRectReadable(bool readable) { m_windowRectReadable = readable; }

private:
    QList<QRect> m_workAreas{QRect(0, 0, 1920, 1040)};
    unsigned m_dpi = 96;
    QPoint m_cursor;
    bool m_windowRectReadable = true;
};

} // namespace quorvel::host
