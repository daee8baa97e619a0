#include "app/time/chips/chip_display.h"

#include "app/core/stored_date_time.h"
#include "app/data/stores/session_columns.h"
#include "app/data/stores/session_pricing.h"
#include "app/l10n/s.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel::app::chip_rules {

namespace sc = session_columns;
using namespace std::chrono;

namespace {

bool isFixed(const engine::Row &row)
{
    return row.value(sc::kPricingType).toString() == pricing_types::kFixedPrice;
}

qint64 sessionId(const engine::Row &row)
{
    return row.value(sc::kId).toLongLong();
}

} // namespace

microseconds totalTime(const engine::Row &row, const QString &type, const TimerService &timer)
{
    if (timer.isSessionActive(sessionId(row), type))
        return minutes(timer.activeSessionMinutes()) + timer.activeSessionElapsed();
    return minutes(row.value(sc::kMinutes).toInt()) + seconds(row.value(sc::kSeconds).toInt());
}

ChipDisplay chipDisplay(const engine::Row &row, const QString &type, const TimerService &timer, const ChipList &chips,
                        const DateFormatter &formatDate)
{
    const S s = S::current();
    ChipDisplay chip;
    chip.work = type == ChipList::kWorkType;
    const bool fixed = isFixed(row);
    chip.fixedRevision = !chip.work && fixed;
    const int planned = row.value(sc::kPlannedMinutes).toInt();
    chip.budgeted = chip.work && planned >= 1;
    chip.active = timer.isSessionActive(sessionId(row), type);
    chip.paused = chip.active && !timer.isRunning();
    const microseconds total = totalTime(row, type, timer);
    chip.totalMinutes = static_cast<int>(duration_cast<minutes>(total).count());
    chip.overBudget = chip.budgeted && chip.totalMinutes > planned;
    chip.showsTime = !chip.fixedRevision;
    chip.description = shownDescription(row.value(sc::kDescription));

    if (chip.showsTime) {
        chip.timeText = chip.budgeted ? formatRemaining(minutes(planned) - total) : formatDuration(total);
        std::optional<QDateTime> start =
            chip.active ? timer.activeSessionStart() : parseSessionStart(row.value(sc::kStartTime));
        if (start && start->isValid() && formatDate)
            chip.startText =
                s.chip_start_label(formatDate(*start) + QLatin1Char(' ') + start->toString(QStringLiteral("HH:mm")));
    }
    if (chip.budgeted)
        chip.budgetText = s.chip_budget_minutes(chip.totalMinutes, planned);

    const double stored = amountOf(row.value(sc::kPrice));
    const double price = chip.active ? chips.calculateDynamicPrice(row, chip.totalMinutes) : stored;
    if (chip.budgeted) {
        const double rate = amountOf(row.value(sc::kRate));
        const bool byTime = !fixed && rate > 0;
        const double elapsedPrice = byTime ? chips.calculateHourlyPrice(chip.totalMinutes, rate) : stored;
        const double plannedPrice = byTime ? chips.calculateHourlyPrice(planned, rate) : stored;
        chip.priceText = formatNumber(roundedAmount(elapsedPrice)) + QStringLiteral(" / ") +
                         formatNumber(roundedAmount(plannedPrice));
        const qint64 elapsedSeconds = chip.active ? duration_cast<seconds>(timer.activeSessionElapsed()).count()
                                                  : row.value(sc::kSeconds).toLongLong();
        const qint64 storedMinutes = chip.active ? timer.activeSessionMinutes() : row.value(sc::kMinutes).toLongLong();
        const double done = std::max<qint64>(0, storedMinutes * 60 + elapsedSeconds);
        chip.progress = std::clamp(done / (planned * 60.0), 0.0, 1.0);
    } else {
        chip.priceText = formatNumber(roundedAmount(price));
    }

    if (chip.overBudget)
        chip.dot = ChipDisplay::Dot::overBudget;
    else if (chip.paused)
        chip.dot = ChipDisplay::Dot::paused;
    else if (chip.active)
        chip.dot = ChipDisplay::Dot::active;
    return chip;
}

QString formatDuration(microseconds duration)
{
    return TimerService::formatDuration(duration);
}

QString formatRemaining(microseconds remaining)
{
    if (remaining < microseconds::zero())
        return QLatin1Char('+') + formatDuration(-remaining);
    return QLatin1Char('-') + formatDuration(remaining);
}

QString formatNumber(double value)
{
    if (value == std::trunc(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'f', QLocale::FloatingPointShortest).replace(QLatin1Char(','), QLatin1Char('.'));
}

double roundedAmount(double value)
{
    return std::round(value);
}

std::optional<double> parseDouble(const QString &text)
{
    QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    trimmed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = trimmed.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

std::optional<QDateTime> parseSessionStart(const QVariant &value)
{
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(value);
    return parsed ? std::optional<QDateTime>(parsed->instant()) : std::nullopt;
}

QString shownDescription(const QVariant &value)
{
    const QString text = value.isNull() ? QString() : value.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("-") : text;
}

} // namespace quorvel::app::chip_rules
