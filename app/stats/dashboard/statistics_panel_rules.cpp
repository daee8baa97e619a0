#include "app/stats/dashboard/statistics_panel_rules.h"

#include "app/core/amount_text.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"
#include "engine/prefs/preferences.h"

#include <cmath>

namespace quorvel::app::statistics_panel_rules {

namespace keys = statistics_keys;

namespace {

// A figure that is there and a finite number.
std::optional<double> finite(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return std::nullopt;
    return number;
}

QString wholeNumber(double value)
{
    return amount_text::whole(value);
}

std::optional<qint64> clientIdOf(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 id = value.toLongLong(&ok);
    return ok ? std::optional(id) : std::nullopt;
}

} // namespace

QString nextInterval(const QString &period, const QString &dataKey)
{
    if (dataKey == keys::kRevenuePercent)
        return period == keys::kCurrentMonth ? keys::kPreviousMonth : keys::kCurrentMonth;
    if (period == keys::kCurrentWeek)
        return keys::kCurrentMonth;
    if (period == keys::kCurrentMonth)
        return keys::kAllTime;
    return keys::kCurrentWeek;
}

QString translateInterval(const S &s, const QString &period)
{
    if (period == keys::kCurrentWeek)
        return s.interval_this_week();
    if (period == keys::kCurrentMonth)
        return s.interval_this_month();
    if (period == keys::kPreviousMonth)
        return s.interval_previous_month();
    if (period == keys::kAllTime)
        return s.interval_to_date();
    return period;
}

QString revenueValueText(const QVariantMap &figures, RevenueMode mode)
{
    const bool percent = mode == RevenueMode::percent;
    const std::optional<double> figure = finite(figures.value(percent ? keys::kRevenuePercent : keys::kRevenueAmount));
    const QString number = figure ? wholeNumber(*figure) : QStringLiteral("0");
    return percent ? number + QLatin1Char('%') : number;
}

QString revenueValueKey(const QVariantMap &figures, RevenueMode mode)
{
    const bool percent = mode == RevenueMode::percent;
    const QVariant figure = figures.value(percent ? keys::kRevenuePercent : keys::kRevenueAmount);
    const QString unrounded = figure.isNull() ? QString() : figure.toString();
    return (percent ? QStringLiteral("percent-") : QStringLiteral("amount-")) + unrounded;
}

double gaugeValue(const QString &valueText)
{
    bool ok = false;
    const double value = QString(valueText).remove(QLatin1Char('%')).toDouble(&ok);
    return ok ? value : 0.0;
}

QString countText(const QVariant &value)
{
    const std::optional<double> count = finite(value);
    return count ? wholeNumber(*count) : QStringLiteral("0");
}

QString averageText(const QVariant &value)
{
    const std::optional<double> average = finite(value);
    return average ? wholeNumber(*average) : QStringLiteral("-");
}

QString averageKey(const QVariant &value)
{
    return value.isNull() ? QStringLiteral("-") : value.toString();
}

ClientCard clientCard(const S &s, int mode, const QVariantMap &figures)
{
    const auto name = [&figures](const QString &key) {
        const QVariant value = figures.value(key);
        return value.isNull() ? kNoClient : value.toString();
    };
    ClientCard card;
    switch (mode) {
    case 1:
        card.title = s.stats_most_profitable_client();
        card.value = name(keys::kMostProfitableClient);
        card.dataKey = keys::kMostProfitableClient;
        card.valueKey = QStringLiteral("profit-") + card.value;
        card.ratedClient = clientIdOf(figures.value(keys::kMostProfitableClientId));
        break;
    case 2:
        card.title = s.monthly_statisticsnew_clients();
        card.value = countText(figures.value(keys::kNewClients));
        card.dataKey = keys::kNewClients;
        card.valueKey = QStringLiteral("new-") + card.value;
        break;
    default:
        card.title = s.stats_most_frequent_client();
        card.value = name(keys::kMostFrequentClient);
        card.dataKey = keys::kMostFrequentClient;
        card.valueKey = QStringLiteral("freq-") + card.value;
        card.ratedClient = clientIdOf(figures.value(keys::kMostFrequentClientId));
        break;
    }
    return card;
}

int panelModeFrom(const engine::Preferences &preferences)
{
    if (preferences.contains(preference_keys::kCalendarViewMode))
        return preferences.getInt(preference_keys::kCalendarViewMode).value_or(kCalendarMode);
    if (preferences.contains(preference_keys::kShowDeadlinesList))
        return preferences.getBool(preference_keys::kShowDeadlinesList).value_or(false) ? kDeadlinesMode
                                                                                        : kCalendarMode;
    return kCalendarMode;
}

QString panelModeLabel(const S &s, int mode)
{
    switch (mode) {
    case kDeadlinesMode:
        return kDeadlinesLabel;
    case kLateOrdersMode:
        return s.stats_late_orders();
    case kUnsettledMode:
        return s.stats_not_included_in_statements();
    default:
        return s.stats_calendar();
    }
}

} // namespace quorvel::app::statistics_panel_rules
