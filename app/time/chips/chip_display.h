#pragma once

#include "engine/db/row.h"

#include <QDateTime>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel::app {

class ChipList;
class TimerService;

// What one session chip shows, derived from its row, its session type and the timer; the chip only draws it.
struct ChipDisplay {
    enum class Dot { none, active, paused, overBudget };

    QString description;
    bool work = false;
    bool fixedRevision = false;
    bool budgeted = false;
    bool active = false;
    bool paused = false;
    bool overBudget = false;
    bool showsTime = false;
    // Empty when not shown.
    QString timeText;
    QString startText;
    QString budgetText;
    QString priceText;
    // 0 to 1; only for a budgeted chip.
    double progress = 0.0;
    Dot dot = Dot::none;
    int totalMinutes = 0;
};

// The rules of a chip: the numbers and texts it shows and how its fields are read.
namespace chip_rules {

using DateFormatter = std::function<QString(const QDateTime &)>;

// The whole time of a session: while it is bound, the minutes stored when it was bound plus the timer's elapsed time,
// so minutes the periodic persist has meanwhile written into the row are not counted a second time; otherwise the
// row's stored minutes and seconds.
std::chrono::microseconds totalTime(const engine::Row &row, const QString &type, const TimerService &timer);

ChipDisplay chipDisplay(const engine::Row &row, const QString &type, const TimerService &timer, const ChipList &chips,
                        const DateFormatter &formatDate);

// HH:MM:SS of a duration's size; "-" and that of a time still left, "+" and that of an overrun (negative).
QString formatDuration(std::chrono::microseconds duration);
QString formatRemaining(std::chrono::microseconds remaining);
// A whole number without decimals, any other with its decimals.
QString formatNumber(double value);
// Rounded to the nearest whole number, halves away from zero.
double roundedAmount(double value);
// A trimmed number where a comma counts as a decimal point; none when empty or unreadable.
std::optional<double> parseDouble(const QString &text);
// A trimmed whole number; none when empty or unreadable.
std::optional<int> parseInt(const QString &text);
// A non-empty text read as an ISO-8601 local date-time; anything else gives none.
std::optional<QDateTime> parseSessionStart(const QVariant &value);
// Trimmed description, or "-" when empty or absent.
QString shownDescription(const QVariant &value);

} // namespace chip_rules

} // namespace quorvel::app
