#include "app/time/timer_bar/timer_bar_rules.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"

namespace quorvel::app::timer_bar_rules {

namespace {
// This program's own windows: in front of them the user is working on the timer itself.
const QString kOwnName = QStringLiteral("quorvel");

bool isBreak(PomodoroState phase)
{
    return phase == PomodoroState::ShortBreak || phase == PomodoroState::LongBreak;
}
} // namespace

bool isTrackedApp(const QString &name, const QStringList &trackedApps)
{
    const QString lowered = name.toLower();
    if (lowered.contains(kOwnName))
        return true;
    for (const QString &entry : trackedApps) {
        const QString fragment = entry.toLower().trimmed();
        if (!fragment.isEmpty() && lowered.contains(fragment))
            return true;
    }
    return false;
}

std::optional<QString> sessionKey(const TimerService &timer)
{
    if (!timer.activeSessionId())
        return std::nullopt;
    return QString::number(*timer.activeSessionId()) + QLatin1Char(':') + timer.activeSessionType().value_or(QString());
}

QString timeText(const TimerService &timer)
{
    return timer.isPomodoroActive() ? timer.pomodoroFormattedTime() : timer.countdownAwareFormattedTime();
}

QColor timeTextColor(bool pomodoroActive, PomodoroState phase, bool blinkOn)
{
    if (pomodoroActive)
        return isBreak(phase) ? AppColors::primaryTextOn(AppColors::screenGradientTop()) : AppColors::pomodoroWork();
    return blinkOn ? AppColors::timerBlink() : AppColors::timerText();
}

QString timeTooltip(bool pomodoroActive, PomodoroState phase, int pomodoroCount, const S &s)
{
    if (!pomodoroActive)
        return s.czasomierz();
    if (isBreak(phase))
        return s.pomodoroPrzerwa();
    return s.pomodoroSesja(pomodoroCount + 1);
}

} // namespace quorvel::app::timer_bar_rules
