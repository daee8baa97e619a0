#include "host/os/memory_process_launcher.h"

namespace quorvel::host {

bool MemoryProcessLauncher::startDetached(const QString &program, const QStringList &arguments)
{
    if (m_startFails)
        return false;
    m_starts.append({program, arguments});
    return true;
}

} // namespace quorvel::host
