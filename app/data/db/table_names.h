#pragma once

#include "engine/platform/application_files.h"

#include <QString>

// Names of the database file and its tables and indexes: strings of the data contract, spelled once.
namespace quorvel::app::tables {

inline constexpr int kVersion = 9;
inline const QString kFileName = engine::ApplicationFiles::kDatabaseFileName;

inline const QString kSettings = QStringLiteral("settings");
inline const QString kClient = QStringLiteral("klient");
inline const QString kOrder = QStringLiteral("zlecenie");
inline const QString kOrderer = QStringLiteral("osoba_zamawiajaca");
inline const QString kWorkSessions = QStringLiteral("sesje_pracy");
inline const QString kCorrectionSessions = QStringLiteral("sesje_poprawkowe");
inline const QString kUser = engine::ApplicationFiles::kUserTable;
inline const QString kAppUsageDaily = QStringLiteral("app_usage_daily");
inline const QString kAppUsageDailyUnique = QStringLiteral("app_usage_daily_unique");
inline const QString kOrderFts = QStringLiteral("zlecenie_fts");

// The totals of the usage rows that the app-usage page reads (AppUsageTotalsSchema): per day and application, per
// order and application, per order and day, per client, day and application.
inline const QString kAppUsageDayTotals = QStringLiteral("app_usage_day_totals");
inline const QString kAppUsageOrderTotals = QStringLiteral("app_usage_order_totals");
inline const QString kAppUsageOrderDays = QStringLiteral("app_usage_order_days");
inline const QString kAppUsageClientDayTotals = QStringLiteral("app_usage_client_day_totals");

// Indexes of the reading queries: a client's orders newest first, and the sessions of an order.
inline const QString kOrderByClientIndex = QStringLiteral("zlecenie_by_client");
inline const QString kWorkSessionsByOrderIndex = QStringLiteral("sesje_pracy_by_order");
inline const QString kCorrectionSessionsByOrderIndex = QStringLiteral("sesje_poprawkowe_by_order");
// Indexes of the statistics: the orders by their day and by the day they were sent for acceptance.
inline const QString kOrderByDateIndex = QStringLiteral("zlecenie_by_date");
inline const QString kOrderByAcceptDateIndex = QStringLiteral("zlecenie_by_accept_date");
// Indexes of the statistics of long periods (all time): the orders by client and the day the database reads from
// their date, and by whether they were sent late, their client and the day they were sent; and by whether they are in
// a statement yet and their client.
inline const QString kOrderByClientDayIndex = QStringLiteral("zlecenie_by_client_day");
inline const QString kOrderLatenessIndex = QStringLiteral("zlecenie_by_lateness");
inline const QString kOrderInStatementIndex = QStringLiteral("zlecenie_by_statement");
// Index of the deadlines that the start reads (the overdue check, the dashboard's deadlines): the orders that have a
// deadline, by whether they are finished and deleted.
inline const QString kOrderDeadlinesIndex = QStringLiteral("zlecenie_deadlines");
// Index of the ratings that the dashboard's client card averages: the rated orders by client, with their rating.
inline const QString kOrderRatingsIndex = QStringLiteral("zlecenie_ratings");

// The expressions those indexes hold, spelled once for the indexes and the statements that read them (an index on an
// expression serves only a statement that writes it the same way): the local day of the order's date and of the day
// it was sent for acceptance, as the database reads them from the stored texts (NULL for a text it cannot read);
// whether it was sent after the deadline in force (the last one, else the current one: 1, 0, or NULL without one of
// the two times); and whether it is in a statement (a missing flag counts as not).
inline const QString kOrderDayExpression = QStringLiteral("date(data_zlecenia)");
inline const QString kAcceptDayExpression = QStringLiteral("date(to_accept_date)");
inline const QString kSentLateExpression =
    QStringLiteral("(julianday(to_accept_date) > julianday(COALESCE(last_deadline, deadline)))");
inline const QString kInStatementExpression = QStringLiteral("COALESCE(included_in_statement, 0)");

// The orders' totals per day and client that long periods read (OrderTotalsSchema), and the same by client; and the
// index of the orders whose stored times do not begin with the day the database reads from them, which those totals
// leave out.
inline const QString kOrderDayTotals = QStringLiteral("zlecenie_day_totals");
inline const QString kOrderDayTotalsByClient = QStringLiteral("zlecenie_day_totals_by_client");
inline const QString kOrderOddDatesIndex = QStringLiteral("zlecenie_odd_dates");
// The condition of that index, spelled once for the index and the statements that read it.
inline const QString kOddDatesCondition =
    QStringLiteral("is_deleted = 0 AND (date(data_zlecenia) IS NOT substr(data_zlecenia, 1, 10) OR "
                   "date(to_accept_date) IS NOT substr(to_accept_date, 1, 10))");

// The number of each client's orders not yet in a statement, which the dashboard reads (NotIncludedTotalsSchema).
inline const QString kNotIncludedTotals = QStringLiteral("zlecenie_not_included_totals");

} // namespace quorvel::app::tables
