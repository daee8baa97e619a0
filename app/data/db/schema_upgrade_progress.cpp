#include "app/data/db/schema_upgrade_progress.h"

namespace quorvel::app {

void SchemaUpgradeProgress::report(int done, int total)
{
    {
        const QMutexLocker lock(&m_mutex);
        m_running = Steps{done, total};
    }
    // Emitted on the database's thread, the signal reaches receivers on other threads through their event loops.
    emit advanced(done, total);
}

void SchemaUpgradeProgress::end()
{
    {
        const QMutexLocker lock(&m_mutex);
        m_running.reset();
    }
    emit ended();
}

std::optional<SchemaUpgradeProgress::Steps> SchemaUpgradeProgress::running() const
{
    const QMutexLocker lock(&m_mutex);
    return m_running;
}

} // namespace quorvel::app
