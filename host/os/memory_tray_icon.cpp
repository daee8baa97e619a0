#include "host/os/memory_tray_icon.h"

#include <QMenu>

namespace quorvel::host {

bool MemoryTrayIcon::add(const QIcon &icon, const QString &toolTip, QMenu *menu)
{
    if (!m_available)
        return false;
    ++m_addCount;
    m_icon = icon;
    m_toolTip = toolTip;
    m_menu = menu;
    m_shown = true;
    return true;
}

void MemoryTrayIcon::remove()
{
    m_shown = false;
    m_menu = nullptr;
}

void MemoryTrayIcon::setGeometry(const QRect &geometry)
{
    m_geometry = geometry;
    emit geometryChanged();
}

void MemoryTrayIcon::openMenu()
{
    emit activated(Activation::Context);
    if (m_menu)
        emit m_menu->aboutToShow();
}

} // namespace quorvel::host
