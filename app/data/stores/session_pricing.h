#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace quorvel::app {

// How a session is priced: by the hour at its rate, or at a fixed amount.
enum class PricingType { Hourly, Fixed };

// The texts of the sessions' `typ_wyceny` column.
namespace pricing_types {
inline const QString kSpecialHourly = QStringLiteral("special_hourly");
inline const QString kFixedPrice = QStringLiteral("fixed_price");
} // namespace pricing_types

// Only the exact text "fixed_price" means a fixed price; any other text (or none) is hourly.
PricingType pricingTypeFromText(const QString &text);

// A stored rate or price as a number: NULL counts as 0.
double amountOf(const QVariant &value);

// The price of a session, the one rule for stored and live prices alike.
// - A fixed price, when the type is Fixed and an amount is given, is that amount whatever the time.
// - Otherwise by the hour: negative minutes count as 0; a rate of 0 or below costs 0.
//   Half-hour billing: up to 30 minutes (0 included) cost half the rate, then every started half
//   hour costs half the rate. Whole-hour billing: every started hour costs the rate, at least one
//   and at most 2^20 hours.
// - A time budget above 0 floors the price of an hourly session at the price of the budget.
double sessionPrice(int minutes, PricingType type, double rate, std::optional<double> fixedPrice, bool halfHour,
                    int budgetMinutes = 0);

} // namespace quorvel::app
