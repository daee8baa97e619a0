#include "host/os/memory_launch_at_login.h"

namespace quorvel::host {

bool MemoryLaunchAtLogin::setCommand(const QString &command)
{
    if (!m_writable)
        return false;
    m_command = command;
    return true;
}

bool MemoryLaunchAtLogin::remove()
{
    if (m_writable)
        m_command.reset();
    return !m_command;
}

} // namespace quorvel::host
