#pragma once

#include "app/time/timer_service.h"

#include <QColor>
#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

class S;

// What the timer bar shows and which application counts as work: pure rules, so they are tested without a bar.
namespace timer_bar_rules {

// True when the application with this name is work: this program's own windows always are; otherwise the first
// tracked entry (lower-cased and trimmed, empty ones skipped) found anywhere in the lower-cased name.
bool isTrackedApp(const QString &name, const QStringList &trackedApps);

// The session the stopwatch is bound to, as "<id>:<type>"; nothing when none is bound.
std::optional<QString> sessionKey(const TimerService &timer);

// The time text: the pomodoro phase's countdown while pomodoro mode is on, else the stopwatch with its budget.
QString timeText(const TimerService &timer);
// Olive in a pomodoro work phase, the primary colour in a break; outside pomodoro mode red in the blink's red phase,
// white otherwise.
QColor timeTextColor(bool pomodoroActive, PomodoroState phase, bool blinkOn);
// "Timer" outside pomodoro mode, the work period's number (from 1) in a work phase, the break text in a break.
QString timeTooltip(bool pomodoroActive, PomodoroState phase, int pomodoroCount, const S &s);

} // namespace timer_bar_rules

} // namespace quorvel::app
