#include "host/os/memory_desktop_apps.h"

namespace quorvel::host {

std::optional<DesktopApps::Window> MemoryDesktopApps::activeWindow()
{
    ++m_activeWindowRequests;
    return m_active;
}

bool MemoryDesktopApps::watchActiveWindow(std::function<void()> changed)
{
    m_activeWindowChanged = std::move(changed);
    return true;
}

void MemoryDesktopApps::setActiveWindow(std::optional<Window> window)
{
    m_active = std::move(window);
    if (m_activeWindowChanged)
        m_activeWindowChanged();
}

QByteArray MemoryDesktopApps::iconPng(const QString &path, std::uint32_t)
{
    m_iconRequests.append(path);
    return m_icons.value(path);
}

} // namespace quorvel::host
