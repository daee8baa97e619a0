#include "app/data/backup/backup_health.h"

namespace quorvel::app {

void BackupHealth::recordAutomaticFailure(const QString &cause, const std::optional<QString> &keptIn)
{
    if (m_automaticFailure == cause && m_keptIn == keptIn)
        return;
    m_automaticFailure = cause;
    m_keptIn = keptIn;
    emit changed();
}

void BackupHealth::recordWritten()
{
    if (!m_automaticFailure)
        return;
    m_automaticFailure.reset();
    m_keptIn.reset();
    emit changed();
}

} // namespace quorvel::app
