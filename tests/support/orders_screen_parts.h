#pragma once

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/card/order_status_transitions.h"
#include "app/orders/order_edits/order_edits.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/platform/reminder_channel.h"
#include "engine/channels/binary_messenger.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/sqlite_file.h"

#include <memory>

#include <QTest>

namespace quorvel::tests {

// The orders screen without its widgets: its state over the helper's database, loaded, and the operations the cards
// call (status changes, field edits), as the screen wires them.
struct OrdersScreenParts {
    OrdersScreenParts(app::DatabaseHelper &db, ManualTimerSource &timers, engine::BinaryMessenger &messenger,
                      app::DateFormatPreferences &formats)
        : state(db.orderQueries(), db.clients(), engine::Preferences::instance(), &navigation, timers),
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

    // Requests posted here are carried out once attachNavigation() ran.
    app::OrderNavigationNotifier navigation;
    app::OrdersCardScreenState state;
    app::ReminderChannel reminders;
    app::OrderLifecycle lifecycle;
    app::OrderNotes notes;
    app::OrderStatusTransitions transitions;
    app::OrderEdits edits;
};

// One client ("Atelier", id 1) on a fresh database, the clock standing at `now`, and order 5 of that client made
// with the columns a test names before the screen's parts load over it.
class OrderScreenFixture {
public:
    explicit OrderScreenFixture(const QDateTime &now) : m_clock(now) {}

    // For init() and cleanup() of each test.
    void start(const QString &name)
    {
        engine::Clock::setInstance(&m_clock);
        m_database.open(name);
        engine::Preferences::instance().clear();
        engine::Preferences::instance().setInt(QStringLiteral("selectedClientId"), 1);
        app::S::load(QStringLiteral("en"));
        m_formats = std::make_unique<app::DateFormatPreferences>(&engine::Preferences::instance());
        file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier')"));
    }
    void stop()
    {
        m_formats.reset();
        engine::Clock::setInstance(nullptr);
        app::S::load(QStringLiteral("en"));
    }

    SqliteFile file() const { return m_database.file(); }
    app::DatabaseHelper &db() { return app::DatabaseHelper::instance(); }
    QString folder() const { return m_database.folder(); }
    app::DateFormatPreferences &formats() { return *m_formats; }
    // Columns of order 5 as stored, joined by "|".
    QString stored(const QString &columns) const
    {
        return file().rows(QStringLiteral("SELECT %1 FROM zlecenie WHERE id = 5").arg(columns)).value(0);
    }
    // Order 5 (number 1, made 2026-02-20 10:00) with these columns, then the parts loaded over it and the orders
    // already there; a load that does not show `count` orders ends the test program.
    std::unique_ptr<OrdersScreenParts> openScreen(const QString &columns, const QString &values, int count = 1)
    {
        file().exec(QStringLiteral("INSERT INTO zlecenie (id, klient_id, numer_zlecenia, data_zlecenia, %1) "
                                   "VALUES (5, 1, 1, '2026-02-20T10:00:00.000', %2)")
                        .arg(columns, values));
        auto screen = std::make_unique<OrdersScreenParts>(db(), m_timers, m_messenger, *m_formats);
        if (!screen->load(count))
            qFatal("the orders did not load");
        return screen;
    }

private:
    FreshDatabase m_database;
    ManualTimerSource m_timers;
    ManualClock m_clock;
    engine::BinaryMessenger m_messenger;
    std::unique_ptr<app::DateFormatPreferences> m_formats;
};

} // namespace quorvel::tests
