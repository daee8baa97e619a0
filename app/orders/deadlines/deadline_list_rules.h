#pragma once

#include "app/orders/deadlines/deadline_item.h"
#include "engine/db/row.h"

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app::deadline_list_rules {

// A row of today pulses green when its deadline is an hour, half an hour, 25 or 20 minutes away, and red in each of
// the last 15 minutes.
enum class Pulse { none, approaching, imminent };

// The items of the rows of DeadlineQueries::getDeadlinesWithPaths: rows without a client id or an order number are
// left out; the others are grouped by the date of their deadline and within a date by client name, each group in
// the order its rows came, the dates and clients in the order they first appear. A missing client name becomes
// `unknownClient`, a missing description "". Throws std::runtime_error for a deadline that is not ISO-8601.
QList<DeadlineItem> itemsFromRows(const engine::Rows &rows, const QString &unknownClient);

// The items, nearest day first; items of the same day keep their order.
QList<DeadlineItem> sortedByDaysRemaining(QList<DeadlineItem> items, const QDateTime &now);

// "45 min", "2h 05min", "-3 min": the hours and minutes (each truncated) from `now` to the deadline, with a minus
// once the deadline has passed. The units are not translated.
QString formatTimeRemaining(const QDateTime &deadline, const QDateTime &now);

// The whole minutes left to a deadline later today; nothing for a deadline passed or on another day.
std::optional<int> minutesLeftToday(const DeadlineItem &item, const QDateTime &now);

// The pulse due with that many minutes left.
Pulse pulseFor(int minutesLeft);

} // namespace quorvel::app::deadline_list_rules
