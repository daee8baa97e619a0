#pragma once

#include <QDateTime>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QTimer;

namespace quorvel::app {

class BackupService;

// Takes the day's backup while the application runs: a check every 600 seconds (and one at start) backs up from
// 17:00 local time, or at once when a day was missed; at most one scheduled backup is recorded per local date.
class DailyBackupScheduler {
public:
    static constexpr int kIntervalSeconds = 600;
    static constexpr int kDueHour = 17;

    explicit DailyBackupScheduler(BackupService &backups);
    ~DailyBackupScheduler();

    // Replaces a running timer; with daily backups on, starts the periodic check and runs it once at once.
    void start();
    void stop();
    bool isRunning() const;
    int intervalMilliseconds() const;

    // The due rule, on the date of the last recorded run ("yyyy-MM-dd", absent or empty when none) and the local
    // time now.
    static bool shouldRunScheduledBackup(const std::optional<QString> &lastDate, const QDateTime &now);
    // Backs up when due; records the day once its backup exists.
    QCoro::Task<> runScheduledBackupIfDue();

private:
    void tick();

    BackupService &m_backups;
    std::unique_ptr<QTimer> m_timer;
};

} // namespace quorvel::app
