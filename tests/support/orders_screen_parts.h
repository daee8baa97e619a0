#pragma once

#include "app/data/db/database_helper.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/orders/order_edits/order_edits.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/platform/reminder_channel.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "tests/support/await.h"
#include "tests/support/manual_timer_source.h"

#include <QTest>

namespace quorvel::tests {

// The orders screen without its widgets: its state over the helper's database, loaded, and the operations the cards
// call (status changes, field edits), as the screen wires them.
struct OrdersScreenParts {
    OrdersScreenParts(app::DatabaseHelper &db, ManualTimerSource &timers, engine::BinaryMessenger &messenger,
                      app::DateFormatPreferences &formats)
        : state(db.orderQueries(), db.clients(), engine::Preferences::instance(), nullptr, timers),
          reminders(messenger), lifecycle(db.orders(), db.files(), reminders),
          notes(db.orders(), state.viewState(), formats),
          transitions(state, db.orders(), db.orderQueries(), lifecycle, &notes, nullptr),
          edits(state, app::OrderEdits::Stores{db.orders(), db.clients(), db.files(), db.storageHealth(), lifecycle,
                                               notes, nullptr})
    {
    }

    // Starts the state and waits until it shows `count` orders; false when it does not.
    bool load(int count)
    {
        await(state.initializeApp());
        return QTest::qWaitFor([&] { return state.filteredOrders().size() == count; });
    }
    app::OrderViewState::Entry &entry(qint64 id) { return *state.viewState().entry(id); }
    std::shared_ptr<app::OrderEntry> shown(qint64 id) const
    {
        for (const auto &order : state.filteredOrders())
            if (order->id() == id)
                return order;
        return nullptr;
    }

    app::OrdersCardScreenState state;
    app::ReminderChannel reminders;
    app::OrderLifecycle lifecycle;
    app::OrderNotes notes;
    app::OrderStatusTransitions transitions;
    app::OrderEdits edits;
};

} // namespace quorvel::tests
