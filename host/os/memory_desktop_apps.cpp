#include "host/os/memory_desktop_apps.h"

namespace quorvel::host {

QByteArray MemoryDesktopApps::iconPng(const QString &path, std::uint32_t)
{
    m_iconRequests.append(path);
    return m_icons.value(path);
}

} // namespace quorvel::host
