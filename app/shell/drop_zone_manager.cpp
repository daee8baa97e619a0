#include "app/shell/drop_zone_manager.h"

namespace quorvel::app {

DropZoneManager &DropZoneManager::instance()
{
    static DropZoneManager manager;
    return manager;
}

void DropZoneManager::setActive(const QString &zoneId)
{
    m_stack.removeOne(zoneId);
    m_stack.append(zoneId);
}

void DropZoneManager::deactivate(const QString &zoneId)
{
    const qsizetype index = m_stack.lastIndexOf(zoneId);
    if (index >= 0)
        m_stack.removeAt(index);
}

bool DropZoneManager::isActive(const QString &zoneId) const
{
    return !m_stack.isEmpty() && m_stack.last() == zoneId;
}

} // namespace quorvel::app
