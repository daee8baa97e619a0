#pragma once

#include "app/orders/orders_screen/state/orders_filters.h"
#include "engine/db/row.h"

#include <QDateTime>
#include <QMetaType>

// What the tests of the orders screen's state parts share: the moment they stand at, the oldest order's date, and
// client rows of given ids.
Q_DECLARE_METATYPE(quorvel::app::orders_screen_rules::Range)

namespace quorvel::tests {

inline const QDateTime kStateNow(QDate(2026, 3, 18), QTime(12, 0));
inline const QDateTime kStateOldest(QDate(2024, 2, 3), QTime(15, 20));
inline const QDateTime kStateOldestDay(QDate(2024, 2, 3), QTime(0, 0));
inline const QDateTime kStateDefaultOldestDay(app::OrdersFilters::kDefaultOldestDate, QTime(0, 0));

inline engine::Rows clientRows(const QList<qint64> &ids)
{
    engine::Rows rows;
    for (const qint64 id : ids) {
        engine::Row row;
        row.insert(QStringLiteral("id"), id);
        rows << row;
    }
    return rows;
}

} // namespace quorvel::tests
