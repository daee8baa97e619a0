#pragma once

#include <QString>
#include <QVariantMap>

#include <optional>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class S;

// The statistics panel's rules, free of widgets: the periods of its figures and their steps, the texts its cards
// show, the client card's three modes and the panel tile's four.
namespace statistics_panel_rules {

// Figures of the panel beside those of the statistics maps (statistics_keys), and the data keys that name a
// figure's period without being a key of the maps.
inline const QString kRevenueChart = QStringLiteral("revenueChart");
inline const QString kRevenuePreviousMonth = QStringLiteral("revenuePreviousMonth");
inline const QString kLateOrders = QStringLiteral("lateOrders");
inline const QString kNotIncludedOrders = QStringLiteral("notIncludedOrders");
inline const QString kNotIncludedOrdersCount = QStringLiteral("notIncludedOrdersCount");
// The client card's text for a missing client, the same in every language.
inline const QString kNoClient = QStringLiteral("Brak");
// The deadline list's label, the same in every language.
inline const QString kDeadlinesLabel = QStringLiteral("Deadlines");

// The period after `period` for the figure of `dataKey`: the revenue figure (revenuePercent) takes turns between
// this month and the previous one; every other figure cycles this week, this month, to date.
QString nextInterval(const QString &period, const QString &dataKey);
// The shown name of a period text; any other text as it is.
QString translateInterval(const S &s, const QString &period);

enum class RevenueMode { percent, amount };
// The revenue card's value: the percentage rounded, with "%", or the amount rounded, plain digits; "0" for a figure
// that is absent or not a finite number.
QString revenueValueText(const QVariantMap &figures, RevenueMode mode);
// What tells one revenue value from another for the cross-fade: the mode and the unrounded figure.
QString revenueValueKey(const QVariantMap &figures, RevenueMode mode);
// The gauge's value: the value text without "%" read as a number, 0 when it is none.
double gaugeValue(const QString &valueText);
// A count as a whole number, "0" when absent.
QString countText(const QVariant &value);
// The average order value rounded to a whole number, "-" when absent or not finite.
QString averageText(const QVariant &value);
// The average's cross-fade key: the unrounded figure, "-" when absent.
QString averageKey(const QVariant &value);

// The client card in mode 0 (most frequent), 1 (most profitable) or 2 (new clients).
struct ClientCard {
    QString title;
    QString value;
    QString dataKey;
    QString valueKey;
    // The client whose rating stars the card shows; none in the third mode or without a client.
    std::optional<qint64> ratedClient;
};
ClientCard clientCard(const S &s, int mode, const QVariantMap &figures);
inline int nextClientMode(int mode)
{
    return (mode + 1) % 3;
}

// The panel tile's views.
enum PanelMode { kCalendarMode = 0, kDeadlinesMode = 1, kLateOrdersMode = 2, kUnsettledMode = 3 };
// The stored mode; without one, the list of an earlier layout when show_deadlines_list is true, else the calendar.
int panelModeFrom(const engine::Preferences &preferences);
inline int nextPanelMode(int mode)
{
    return (mode + 1) & 3;
}
// The label above the view of a mode; an unknown mode shows the calendar.
QString panelModeLabel(const S &s, int mode);

} // namespace statistics_panel_rules

} // namespace quorvel::app
