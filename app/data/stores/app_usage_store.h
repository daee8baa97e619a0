#pragma once

#include "app/data/stores/app_usage_delta.h"
#include "engine/db/database.h"

#include <QDateTime>
#include <QList>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// Seconds per day, application and order (app_usage_daily): the sampler's batched writes and the
// three reads of the usage statistics. Each read may be narrowed to the orders of one client (usage
// booked on no order never belongs to a client), to one order (-1 for usage on no order) and, where
// it takes one, to a range of days. Database errors reach the caller.
//
// The reads take the totals the file keeps beside the rows (AppUsageTotalsSchema), whose triggers keep them equal to
// the rows, so that no reading groups a year of rows: they answer what grouping the rows themselves answers, the same
// rows in the same order with the same figures.
class AppUsageStore {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    // Whole days from the day of `start` to the day of `end`, both included; the times of day do not count.
    struct DateRange {
        QDateTime start;
        QDateTime end;
    };

    explicit AppUsageStore(DatabaseProvider database);

    // Adds every delta's seconds to its day, application and order, creating the row when missing;
    // a row keeps the later of its update time and the delta's. All of the batch lands, or none of
    // it. An empty batch does not even open the database.
    QCoro::Task<> upsertAppUsageDeltas(QList<AppUsageDelta> deltas);

    // One row per application, app_name and total_seconds, largest total first.
    QCoro::Task<engine::Rows> getAppUsageSummary(std::optional<qint64> clientId = std::nullopt,
                                                 std::optional<qint64> orderId = std::nullopt,
                                                 std::optional<DateRange> range = std::nullopt);
    // The latest update time of the usage kept by the filters; a row without one counts as the
    // midnight of its day. Nothing when no row is kept or the stored time cannot be read.
    QCoro::Task<std::optional<QDateTime>> getLatestAppUsageTimestamp(std::optional<qint64> clientId = std::nullopt,
                                                                     std::optional<qint64> orderId = std::nullopt,
                                                                     std::optional<DateRange> range = std::nullopt);
    // The first and the last day with usage kept by the filters, each at the start of its local day.
    QCoro::Task<std::optional<DateRange>> getAppUsageDateRange(std::optional<qint64> clientId = std::nullopt,
                                                               std::optional<qint64> orderId = std::nullopt);

private:
    DatabaseProvider m_database;
};

} // namespace quorvel::app
