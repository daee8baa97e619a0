#include "host/os/memory_display_info.h"

#include <QWidget>

namespace quorvel::host {

std::optional<QRect> MemoryDisplayInfo::windowRect(const QWidget &window) const
{
    if (!m_windowRectReadable)
        return std::nullopt;
    return window.geometry();
}

void MemoryDisplayInfo::setWindowRect(QWidget &window, const QRect &rect) const
{
    window.setGeometry(rect);
}

} // namespace quorvel::host
