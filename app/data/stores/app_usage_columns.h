#pragma once

#include <QString>

// Columns of the per-day application usage (app_usage_daily) and the names its reads give their
// figures: strings of the data contract, spelled once.
namespace quorvel::app::app_usage_columns {

inline const QString kId = QStringLiteral("id");
inline const QString kDate = QStringLiteral("date");
inline const QString kAppName = QStringLiteral("app_name");
inline const QString kOrderId = QStringLiteral("order_id");
inline const QString kSeconds = QStringLiteral("seconds");
inline const QString kUpdatedAt = QStringLiteral("updated_at");

// Columns of the usage totals (AppUsageTotalsSchema) beside those above: the client of the orders counted, how many
// usage rows a total counts, and the latest time of its rows (kLastUpdated).
inline const QString kClientId = QStringLiteral("client_id");
inline const QString kUsageRows = QStringLiteral("usage_rows");

// The order id of usage booked on no order.
inline constexpr qint64 kNoOrder = -1;

// Aliases of the reads.
inline const QString kTotalSeconds = QStringLiteral("total_seconds");
inline const QString kLastUpdated = QStringLiteral("last_updated");
inline const QString kStartDate = QStringLiteral("start_date");
inline const QString kEndDate = QStringLiteral("end_date");

} // namespace quorvel::app::app_usage_columns
