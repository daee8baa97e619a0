#pragma once

#include "app/ui/state/real_notifier.h"
#include "engine/db/row.h"

#include <QList>

#include <memory>

namespace quorvel::app {

// One order as the orders screen holds it: its own copy of the order's row, the order's revision and work sessions,
// and its total as an observable number (the row's total_cost at first) that the screen's running total follows.
// The loaded list and the displayed list hold separate entries of the same order. An order of the displayed list that
// no card draws is held as a summary: a row of its id, number and total alone, without sessions or an observable total
// (the list's running total takes the row's); what needs the whole order reads it.
struct OrderEntry {
    engine::Row row;
    engine::Rows correctionSessions;
    engine::Rows workSessions;
    std::shared_ptr<RealNotifier> totalCost;

    bool hasId() const;
    qint64 id() const;
    bool isSummary() const { return !totalCost; }
};

using OrderList = QList<std::shared_ptr<OrderEntry>>;

} // namespace quorvel::app
