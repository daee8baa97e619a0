#include "host/os/memory_global_hot_key.h"

namespace quorvel::host {

void MemoryGlobalHotKey::requestHotKey()
{
    if (m_requested)
        return;
    m_requested = true;
    m_answered = false;
}

bool MemoryGlobalHotKey::registerHotKey()
{
    requestHotKey();
    m_answered = true;
    if (m_taken)
        m_requested = false;
    return m_requested;
}

void MemoryGlobalHotKey::unregisterHotKey()
{
    m_requested = false;
    m_answered = false;
}

void MemoryGlobalHotKey::press()
{
    if (m_requested && !m_taken)
        pressed();
}

} // namespace quorvel::host
