#include "app/data/backup/backup_health.h"

namespace quorvel::app {

void BackupHealth::recordAutomaticFailure(const QString &cause)
{
    if (m_automaticFailure == cause)
        return;
    m_automaticFailure = cause;
    emit changed();
}

void BackupHealth::recordWritten()
{
    if (!m_automaticFailure)
        return;
    m_automaticFailure.reset();
    emit changed();
}

} // namespace quorvel::app
