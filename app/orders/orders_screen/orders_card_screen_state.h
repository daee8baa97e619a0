#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/order_navigation_request.h"
#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/orders/orders_screen/state/orders_client_choice.h"
#include "app/orders/orders_screen/state/orders_filters.h"
#include "app/orders/orders_screen/state/orders_list_loader.h"
#include "app/orders/orders_screen/state/orders_paged_list.h"
#include "app/orders/orders_screen/state/orders_scroll_state.h"
#include "app/orders/orders_screen/state/orders_search.h"
#include "app/orders/orders_screen/state/pending_expansion.h"
#include "app/orders/orders_screen/state/single_order_mode.h"
#include "app/orders/thumbnail/order_image_cache.h"
#include "app/ui/state/real_notifier.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class Preferences;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class ClientStore;
class OrderNavigationNotifier;

// Everything the orders screen shows, without a widget, and what the screen calls: the screen's one entry to its
// state. It keeps its parts (state/) and says what changed:
// - OrdersClientChoice: the visible clients, the chosen one and their ratings;
// - OrdersFilters: the switches, the date range and the slider;
// - OrdersSearch: the search text and its half-second pause;
// - OrdersPagedList: the loaded list (the client's orders fetched page by page, 50 at a time, newest first) and the
//   displayed list (every order that passes the search text, the date range and the switches, which the screen
//   counts and sums; whole only the orders the screen draws, the others summaries of their id, number and total);
// - SingleOrderMode and PendingExpansion: the order a navigation request (or a duplication) asked for;
// - OrdersScrollState: the way back to the top;
// - OrdersListLoader: the reads that fill the lists, with the guards that drop a stale one;
// beside the per-order view state the cards draw from and the cards' picture caches. The view redraws on its signals
// and calls the operations below; tests drive it alone.
class OrdersCardScreenState : public QObject {
    Q_OBJECT
public:
    using Range = orders_screen_rules::Range;

    static constexpr int kSearchDebounceMs = OrdersSearch::kSearchDebounceMs;

    // The stores it reads, the preference store of the switches and the remembered client, the root's navigation
    // notifier (none: no requests) and the timers of the search pause.
    OrdersCardScreenState(OrderQueries &orders, ClientStore &clients, engine::Preferences &preferences,
                          OrderNavigationNotifier *navigation, engine::TimerSource &timers, QObject *parent = nullptr);
    ~OrdersCardScreenState() override;

    // The start: the three switches from the preferences, the dates and the range, the clients and the remembered
    // client, then the first page. A failure ends it with loadFailed(); what was set before stays.
    QCoro::Task<> initializeApp();
    // After the view's first frame: listens to the navigation notifier and carries out a request already posted.
    void attachNavigation();

    // The paged load; loadMore appends the next page, otherwise the loaded list starts over.
    QCoro::Task<> loadOrders(bool loadMore = false);
    // Rebuilds the displayed list from the switches: the drawn orders read whole and shown, then every order that
    // passes counted and summed.
    QCoro::Task<> filterOrders();
    // The search for one text (the filter pass for an empty one).
    QCoro::Task<> displaySearchResults(QString text);
    // What the search field does on every change of its text: a filter pass at once (with the text before the
    // change), then the search 500 ms after the last change.
    void searchFieldChanged(const QString &text);

    QCoro::Task<> loadClients();
    QCoro::Task<> loadSelectedClientId();
    // A choice in the client selector.
    void chooseClient(std::optional<qint64> clientId);
    void onClientChanged(std::optional<qint64> clientId);

    QCoro::Task<> initializeDates();
    QCoro::Task<> updateDateRangeBasedOnState();
    void resetDateRange();

    // The switches of the date-range panel and the slider's release (values in milliseconds since the epoch).
    void setCurrentMonthSelected(bool on);
    void setPreviousMonthSelected(bool on);
    void setShowOnlyOpen(bool on);
    void setShowOnlyClosed(bool on);
    void setShowArchivedOrders(bool on);
    void applySliderRange(qint64 lowMs, qint64 highMs);

    // Carries out the pending navigation request once.
    void handleOrderNavigationRequest();
    QCoro::Task<> loadSingleOrder(qint64 clientId, int orderNumber);
    // The back row of the single-order mode.
    void exitSingleOrderMode();
    void expandPendingOrderIfNeeded();

    // The view's scroll position changed (in logical pixels; maxExtent is the largest position).
    void scrollPositionChanged(double position, double maxExtent);
    void setScrollingToTop(bool running, bool far);

    // Fields, for the view and the tests.
    const engine::Rows &clients() const { return m_clients.clients(); }
    std::optional<qint64> selectedClientId() const { return m_clients.selectedClientId(); }
    const OrderList &orders() const { return m_list.orders(); }
    // The displayed list as it is held: the orders the screen draws whole, the others as summaries.
    const DisplayedOrders &displayedOrders() const { return m_list.displayedOrders(); }
    // The displayed list with an entry made for every summary: for reading it whole, never to keep.
    OrderList filteredOrders() const { return m_list.filteredOrders(); }
    // Whether the displayed list holds every order that passes (not while a new list's count is on its way).
    bool isDisplayedListCounted() const { return m_list.isDisplayedListCounted(); }
    // The number of orders of the displayed list as last counted, and their total.
    int displayedCount() const { return m_list.displayedCount(); }
    RealNotifier &totalDisplayedCost() { return m_list.totalDisplayedCost(); }
    // The rows of every displayed order, in the list's order: those held whole as they stand, with their total as it
    // is now; the summaries read now (an order no longer in the register is left out).
    QCoro::Task<engine::Rows> displayedRows();
    OrderViewState &viewState() { return m_viewState; }
    std::optional<Range> dateRange() const { return m_filters.dateRange(); }
    QDateTime oldestOrderDate() const { return m_filters.oldestOrderDate(); }
    qint64 sliderMin() const { return m_filters.sliderMin(); }
    qint64 sliderMax() const { return m_filters.sliderMax(); }
    int currentPage() const { return m_list.currentPage(); }
    bool hasMore() const { return m_list.hasMore(); }
    bool isLoading() const { return m_list.isLoading(); }
    int loadRequestId() const { return m_loader.loadRequestId(); }
    QString searchText() const { return m_search.text(); }
    QString searchQuery() const { return m_search.query(); }
    bool showOnlyOpen() const { return m_filters.showOnlyOpen(); }
    bool showOnlyClosed() const { return m_filters.showOnlyClosed(); }
    bool onlyNotInStatement() const { return m_filters.onlyNotInStatement(); }
    bool isCurrentMonthSelected() const { return m_filters.isCurrentMonthSelected(); }
    bool isPreviousMonthSelected() const { return m_filters.isPreviousMonthSelected(); }
    bool showArchivedOrders() const { return m_filters.showArchivedOrders(); }
    bool pendingExpand() const { return m_expansion.isPending(); }
    bool singleOrderMode() const { return m_singleOrder.isOn(); }
    int viewKey() const { return m_viewKey; }
    bool showScrollToTop() const { return m_scroll.showScrollToTop(); }
    bool isScrollingToTop() const { return m_scroll.isScrollingToTop(); }
    bool isFarScrollToTop() const { return m_scroll.isFarScrollToTop(); }
    // The cards' pictures: copy-path lookups and measured sizes.
    OrderImageCache &imageCache() { return m_imageCache; }
    // What the session chips call after they changed an order's sessions: its sessions and revision count read again
    // into its view state.
    QCoro::Task<> updateChipList(qint64 orderId);
    void updateCorrectionCount(qint64 orderId, int count);
    // After an order's stored total changed: the order shown alone is read again, else the filter pass runs.
    QCoro::Task<> reloadAfterTotalChange();
    // Sets one column of the order in the loaded and in the displayed list (the first row of that id in each; a list
    // without one is left alone), then says the order changed.
    void synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value);
    // The same for each of these orders (a statement's), in one pass over the lists.
    void synchronizeOrdersField(const QList<qint64> &orderIds, const QString &column, const QVariant &value);
    void synchronizeOrderDescription(qint64 orderId, const QString &text);
    // A deleted order leaves both lists; the displayed total follows.
    void removeOrder(qint64 orderId);

    // After an order was duplicated: the search and the search pause end, loads still running are dropped, the
    // full range reaches up to now (unless a month switch is on), and the list loads again from its top with the
    // new order expanded (the first order shown when the new one is not among them). An order shown alone gives way
    // to the list, where the new order can be seen.
    QCoro::Task<> refreshOrdersAfterDuplication(int newNumber);

    // Looks the client's average rating up again (after a rating of one of its orders changed).
    void refreshClientAverageRating(qint64 clientId);
    // The client's average rating, looked up once while the screen lives; none while it runs or after it failed.
    std::optional<double> clientRating(qint64 clientId);
    bool clientRatingFailed(qint64 clientId) const { return m_clients.clientRatingFailed(clientId); }

signals:
    // Anything the header, the switches or the slider show.
    void changed();
    // The displayed list, the loading entry or an order's view state.
    void listChanged();
    // The body starts over: the list at its top, the date-range panel collapsed.
    void viewKeyChanged();
    // The search field is to show this text (the state cleared it).
    void searchTextReset(const QString &text);
    // The list is to jump back to its top.
    void jumpToTop();
    // The start failed; the view tells the user.
    void loadFailed(const QString &error);
    // A client's average rating arrived or failed.
    void ratingChanged(qint64 clientId);
    // One order's row changed in place; its card draws it again.
    void orderChanged(qint64 orderId);

private:
    // The oldest date read (or its failure) taken in, as initializeDates does after its read.
    void takeOldestDate(const QDateTime &oldest);
    // The clients read taken in, as loadClients does after its read.
    void takeClients(const engine::Rows &rows);
    void clearSearchController();
    void resetViewKey();
    // Empties the cards' copy-path lookups (the list starts over).
    void clearImageCaches();
    // This month (current) or Last month turned on or off: the other goes off, both are stored, the range follows.
    void applyMonthSwitch(bool current, bool on);
    // A switch or the range changed: the list loads again and the filter pass runs.
    void reloadForSwitches();
    // The search ends, both lists start over and the first page loads with the list at its top.
    QCoro::Task<> reloadFromTop();
    void leaveSingleOrderMode();

    OrderQueries &m_orderQueries;
    QPointer<OrderNavigationNotifier> m_navigationNotifier;
    OrderViewState m_viewState;
    OrdersClientChoice m_clients;
    OrdersFilters m_filters;
    OrdersSearch m_search;
    SingleOrderMode m_singleOrder;
    PendingExpansion m_expansion;
    OrdersPagedList m_list;
    OrdersScrollState m_scroll;
    OrderImageCache m_imageCache;
    OrdersListLoader m_loader;
    bool m_isUpdatingDateRange = false;
    int m_viewKey = 0;
};

} // namespace quorvel::app
