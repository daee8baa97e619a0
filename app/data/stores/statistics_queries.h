#pragma once

#include "engine/db/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// The figures of the statistics dashboard and of the monthly archive: order counts, revenue against the
// monthly goal, average order value, the most frequent and most profitable client, new clients, late
// orders, the day-by-day revenue and order series, the orders not yet in a statement and the date the
// archive starts from. They only read.
//
// Counted orders are those not deleted whose client row exists and is not hidden; an order belongs to the
// local day of its data_zlecenia. Periods are whole local days, both ends included, compared with the date
// part the database reads from the stored text (a text it cannot read belongs to no period). "Today" is the
// date of engine::Clock. Nothing is caught: a database error or a goal that is not a number reaches the
// caller.
class StatisticsQueries {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    // Local days from `first` to `last`, both included.
    struct DayRange {
        QDate first;
        QDate last;
    };

    explicit StatisticsQueries(DatabaseProvider database);

    // The days of a named period (statistics_keys) on `today`: the current week from its Monday, the
    // current month from its first day, each up to today; the whole previous month; any other text from
    // 1 January 2000 to today.
    static DayRange periodDays(const QString &period, const QDate &today);
    // The calendar month that holds `day`.
    static DayRange monthDays(const QDate &day);

    // The statements behind the statistics, for the bench to run the same SQL without the data layer.
    // The ranged ones bind rangeValues(days) ("yyyy-MM-dd" texts of the first day, the last day and the day after
    // it), in that order.
    static QStringList rangeValues(const DayRange &days);
    // The counted orders of the range grouped three ways, one row per group, columns kind, key, name,
    // order_count, costed, revenue: "client" rows (key the client id, name its name; count, costed count and
    // revenue of its orders), "day" rows (key the "yyyy-MM-dd" day; count, costed count and revenue), and one
    // "late" row (count: orders sent for acceptance in the range after their deadline). Rows by kind and key.
    // It reads the orders of the range off the date indexes (byDateIndexes), or in one pass over every order: the
    // reference that the statements of the totals below are held to, and the bench's.
    static QString periodSql(bool byDateIndexes = true);
    // The same figures, read from the orders' totals per day and client (OrderTotalsSchema) and, for the orders
    // those leave out, off the index of them: what a range longer than kLongestIndexedRange days (all time) reads,
    // where the date indexes would give nearly every order and one pass would read the date of each. A key may come
    // in more than one row, one after another: mergedRows makes them periodSql's rows.
    static QString longPeriodSql();
    // The same statement for a range of up to kLongestIndexedRange days (a month, a week): the clients' figures read
    // from the totals of the range's days alone, not client by client over every day, nor from the orders of the
    // range, whose number grows with the register.
    static QString shortPeriodSql();
    // The rows of a period's statement with the rows of one kind and key added into one (counts and sums; a sum of
    // nothing stays NULL).
    static engine::Rows mergedRows(const engine::Rows &rows);
    // The statement that reads the days: shortPeriodSql up to kLongestIndexedRange days, else longPeriodSql. Both give
    // periodSql's figures once merged (mergedRows).
    static QString periodSqlFor(const DayRange &days);
    static bool isShortRange(const DayRange &days);
    static constexpr int kLongestIndexedRange = 366;
    // The clients' figures and the new clients of every calendar month of a range of whole months, in one statement
    // (bound as the ranged ones): "client" rows as periodSql's with the month ("yyyy-MM") in column month, a key in
    // more than one row of a month one after another, and a "new" row per month with its new clients as order_count;
    // rows by month, kind and key. Each month's figures are those of the month alone (periodSqlFor, newClientsSql).
    static QString monthsSql();
    // Visible clients created in the range.
    static QString newClientsSql();
    // The monthly revenue goal of the first user row; binds nothing.
    static QString goalSql();

    // The statistics of a named period (statistics_keys::kCurrentWeek, ...), under the keys of
    // statistics_keys from kNewOrders to kNewClients. Without a user row or with a NULL goal the goal is 1 (the
    // percentage is the revenue times 100); a goal of zero or below is no goal, and the percentage is then not a
    // number (NaN), which every view shows as 0 %.
    QCoro::Task<QVariantMap> getStatistics(QString period);
    // The statistics of the calendar month that holds the date, without series and late orders.
    QCoro::Task<QVariantMap> getMonthlyStatisticsFor(QDateTime date);
    // The statistics of each calendar month from the month of `first` to the month of `last`, oldest first, each as
    // getMonthlyStatisticsFor gives it, read in one statement (monthsSql).
    QCoro::Task<QList<QVariantMap>> getMonthlyStatisticsBetween(QDate first, QDate last);
    // The earlier of the first order date (deleted orders and hidden clients included) and the first
    // client creation time; nothing when neither exists. A stored time that is not ISO-8601 throws.
    QCoro::Task<std::optional<QDateTime>> getFirstOrderDate();
    // Counted orders of any date not yet included in a statement.
    QCoro::Task<int> getNotIncludedOrdersCount();

private:
    static QString totalsPeriodSql(bool byClient);
    QCoro::Task<QVariantMap> statisticsOf(DayRange days, bool withSeries);

    DatabaseProvider m_database;
};

} // namespace quorvel::app
