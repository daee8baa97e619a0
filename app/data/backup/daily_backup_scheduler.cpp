#include "app/data/backup/daily_backup_scheduler.h"

#include "app/core/detached_task.h"
#include "app/data/backup/backup_service.h"
#include "app/data/db/preference_keys.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QCoreApplication>
#include <QTimer>

namespace quorvel::app {

namespace {
const QString kDatePattern = QStringLiteral("yyyy-MM-dd");
}

DailyBackupScheduler::DailyBackupScheduler(BackupService &backups) : m_backups(backups) {}

DailyBackupScheduler::~DailyBackupScheduler() = default;

void DailyBackupScheduler::start()
{
    stop();
    if (!m_backups.isAutoBackupEnabled())
        return;
    m_timer = std::make_unique<QTimer>();
    m_timer->setInterval(kIntervalSeconds * 1000);
    QObject::connect(m_timer.get(), &QTimer::timeout, m_timer.get(), [this] { tick(); });
    if (QCoreApplication *application = QCoreApplication::instance())
        QObject::connect(application, &QCoreApplication::aboutToQuit, m_timer.get(), &QTimer::stop);
    m_timer->start();
    runDetached(runScheduledBackupIfDue());
}

void DailyBackupScheduler::stop()
{
    m_timer.reset();
}

bool DailyBackupScheduler::isRunning() const
{
    return m_timer && m_timer->isActive();
}

int DailyBackupScheduler::intervalMilliseconds() const
{
    return m_timer ? m_timer->interval() : 0;
}

void DailyBackupScheduler::tick()
{
    if (m_backups.isAutoBackupEnabled())
        runDetached(runScheduledBackupIfDue());
}

bool DailyBackupScheduler::shouldRunScheduledBackup(const std::optional<QString> &lastDate, const QDateTime &now)
{
    const QDateTime local = now.toLocalTime();
    if (lastDate && *lastDate == local.date().toString(kDatePattern))
        return false;
    if (local.time().hour() >= kDueHour)
        return true;
    if (!lastDate || lastDate->isEmpty())
        return false;
    return *lastDate != local.addSecs(-24 * 60 * 60).date().toString(kDatePattern);
}

QCoro::Task<> DailyBackupScheduler::runScheduledBackupIfDue()
{
    engine::Preferences &preferences = engine::Preferences::instance();
    const QDateTime now = engine::Clock::instance().now();
    const QString today = now.toLocalTime().date().toString(kDatePattern);
    if (!shouldRunScheduledBackup(preferences.getString(preference_keys::kLastBackupDate), now))
        co_return;
    const BackupService::Outcome outcome = co_await m_backups.runBackup(false);
    // A run that wrote nothing (no password, a full disk) is tried again at the next check, not skipped for a day,
    // and its cause is shown until a backup is written.
    if (outcome.failure)
        m_backups.health().recordAutomaticFailure(*outcome.failure, outcome.keptIn);
    if (outcome.dayDone)
        preferences.setString(preference_keys::kLastBackupDate, today);
}

} // namespace quorvel::app
