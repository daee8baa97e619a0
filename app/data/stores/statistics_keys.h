#pragma once

#include <QString>

// The periods the dashboard asks the statistics for, and the keys of the statistics maps: texts shared by the
// statistics queries and the screens that show them, spelled once.
namespace quorvel::app::statistics_keys {

// Periods of getStatistics; any other text means all time.
inline const QString kCurrentWeek = QStringLiteral("Bieżący tydzień");
inline const QString kCurrentMonth = QStringLiteral("Bieżący miesiąc");
inline const QString kPreviousMonth = QStringLiteral("Poprzedni miesiąc");
inline const QString kAllTime = QStringLiteral("Dotychczas");

inline const QString kNewOrders = QStringLiteral("newOrders");
inline const QString kAverageOrderValue = QStringLiteral("averageOrderValue");
inline const QString kRevenueAmount = QStringLiteral("revenueAmount");
inline const QString kRevenuePercent = QStringLiteral("revenuePercent");
inline const QString kMostFrequentClient = QStringLiteral("mostFrequentClient");
inline const QString kMostFrequentClientId = QStringLiteral("mostFrequentClientId");
inline const QString kMostProfitableClient = QStringLiteral("mostProfitableClient");
inline const QString kMostProfitableClientId = QStringLiteral("mostProfitableClientId");
inline const QString kRevenue = QStringLiteral("revenue");
inline const QString kOrders = QStringLiteral("orders");
inline const QString kLateOrdersCount = QStringLiteral("lateOrdersCount");
inline const QString kNewClients = QStringLiteral("newClients");

// The client name of a period without orders.
inline const QString kNotAvailable = QStringLiteral("N/A");

} // namespace quorvel::app::statistics_keys
