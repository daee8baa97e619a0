#include "app/data/stores/session_pricing.h"

#include <algorithm>

namespace quorvel::app {

namespace {
constexpr qint64 kMaxBilledHours = qint64(1) << 20;

double hourlyPrice(int minutes, double rate, bool halfHour)
{
    const qint64 m = std::max(minutes, 0);
    if (rate <= 0)
        return 0.0;
    if (!halfHour) {
        const qint64 hours = std::clamp((m + 59) / 60, qint64(1), kMaxBilledHours);
        return double(hours) * rate;
    }
    if (m <= 30)
        return rate / 2;
    const qint64 hours = m / 60;
    const qint64 rest = m - 60 * hours;
    const double whole = double(hours) * rate;
    if (rest == 0)
        return whole;
    return rest <= 30 ? whole + rate / 2 : whole + rate;
}
} // namespace

double amountOf(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

PricingType pricingTypeFromText(const QString &text)
{
    return text == pricing_types::kFixedPrice ? PricingType::Fixed : PricingType::Hourly;
}

double sessionPrice(int minutes, PricingType type, double rate, std::optional<double> fixedPrice, bool halfHour,
                    int budgetMinutes)
{
    if (type == PricingType::Fixed && fixedPrice)
        return *fixedPrice;
    const double price = hourlyPrice(minutes, rate, halfHour);
    if (type == PricingType::Fixed || budgetMinutes <= 0)
        return price;
    return std::max(price, hourlyPrice(budgetMinutes, rate, halfHour));
}

} // namespace quorvel::app
