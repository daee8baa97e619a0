#include "host/os/memory_global_hot_key.h"

namespace quorvel::host {

bool MemoryGlobalHotKey::registerHotKey()
{
    if (!m_taken)
        m_registered = true;
    return m_registered;
}

void MemoryGlobalHotKey::press()
{
    if (m_registered)
        pressed();
}

} // namespace quorvel::host
