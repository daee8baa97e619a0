#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/order_navigation_request.h"
#include "app/orders/orders_screen/order_entry.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/orders/thumbnail/order_image_cache.h"
#include "app/ui/state/real_notifier.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::engine {
class PeriodicTimer;
class Preferences;
class TimerSource;
} // namespace quorvel::engine

namespace quorvel::app {

class ClientStore;
class OrderNavigationNotifier;

// Everything the orders screen shows, without a widget: the visible clients and the chosen one, the loaded list (the
// client's orders fetched page by page, 50 at a time, newest first) and the displayed list (every order that passes
// the search text, the date range and the switches, which the screen counts and sums), the per-order view state the
// cards draw from, the switches and the date range, the search with its half-second pause, the single-order mode and
// the navigation requests. The view redraws on its signals and calls the operations below; tests drive it alone.
//
// The displayed list holds whole only the orders the screen draws (those with a card's view state); the others are
// summaries of their id, number and total (OrderEntry). A filter pass shows the drawn orders first, then counts the
// list: until the count of a list for other switches arrives, the displayed list holds the drawn orders alone and the
// count and total stay those of the last list counted.
//
// Loads interleave on the event loop: a paged load checks after each query that the state still lives and that no
// newer load, client change or navigation request has come (the load counter); the filter pass and the search drop
// their result only after a client change, a navigation request or a return to the full list, so otherwise
// whichever of them finishes last sets the displayed list.
class OrdersCardScreenState : public QObject {
    Q_OBJECT
public:
    using Range = orders_screen_rules::Range;

    static constexpr int kSearchDebounceMs = 500;
    static inline const QDate kDefaultOldestDate = QDate(2023, 5, 16);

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
    const engine::Rows &clients() const { return m_clients; }
    std::optional<qint64> selectedClientId() const { return m_selectedClientId; }
    const OrderList &orders() const { return m_orders; }
    const OrderList &filteredOrders() const { return m_filteredOrders; }
    // Whether the displayed list holds every order that passes (not while a new list's count is on its way).
    bool isDisplayedListCounted() const { return m_listCounted; }
    // The number of orders of the displayed list as last counted, and their total.
    int displayedCount() const;
    RealNotifier &totalDisplayedCost() { return m_totalDisplayedCost; }
    // The rows of every displayed order, in the list's order: those held whole as they stand, with their total as it
    // is now; the summaries read now (an order no longer in the register is left out).
    QCoro::Task<engine::Rows> displayedRows();
    OrderViewState &viewState() { return m_viewState; }
    std::optional<Range> dateRange() const { return m_dateRange; }
    QDateTime oldestOrderDate() const { return m_oldestOrderDate; }
    qint64 sliderMin() const { return m_sliderMin; }
    qint64 sliderMax() const { return m_sliderMax; }
    int currentPage() const { return m_currentPage; }
    bool hasMore() const { return m_hasMore; }
    bool isLoading() const { return m_isLoading; }
    int loadRequestId() const { return m_loadRequestId; }
    QString searchText() const { return m_searchText; }
    QString searchQuery() const { return m_searchQuery; }
    bool showOnlyOpen() const { return m_showOnlyOpen; }
    bool showOnlyClosed() const { return m_showOnlyClosed; }
    bool onlyNotInStatement() const { return m_onlyNotInStatement; }
    bool isCurrentMonthSelected() const { return m_isCurrentMonthSelected; }
    bool isPreviousMonthSelected() const { return m_isPreviousMonthSelected; }
    bool showArchivedOrders() const { return m_showArchivedOrders; }
    bool pendingExpand() const { return m_pendingExpand; }
    bool singleOrderMode() const { return m_singleOrderMode; }
    int viewKey() const { return m_viewKey; }
    bool showScrollToTop() const { return m_showScrollToTop; }
    bool isScrollingToTop() const { return m_isScrollingToTop; }
    bool isFarScrollToTop() const { return m_isFarScrollToTop; }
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
    bool clientRatingFailed(qint64 clientId) const { return m_failedRatings.contains(clientId); }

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
    // What a displayed list was made for: the client, the search text, the range and the switches.
    struct ListKey {
        qint64 clientId = 0;
        QString query;
        std::optional<OrderQueries::DateRange> range;
        orders_screen_rules::ListFilters filters;
        bool operator==(const ListKey &other) const;
    };

    // What a page load read for the filter pass that follows it: the orders it asked for whole (the page's and those
    // drawn before), for the client and range it read.
    struct PageRead {
        int requestId = 0;
        qint64 clientId = 0;
        std::optional<OrderQueries::DateRange> range;
        QSet<qint64> asked;
        // OrderViewState::noteEditCount() as the load began to read.
        quint64 noteEdits = 0;
        OrderQueries::OrdersWithSessions whole;
    };

    // A page read before its load asked for it (with the opening's reads), for the request it was read for.
    struct PageReadAhead {
        OrderQueries::PageRequest request;
        OrderQueries::Page page;
        std::exception_ptr error;
    };

    // The paged load; a page read ahead for the same request is taken instead of reading it again.
    QCoro::Task<> runLoadOrders(bool loadMore, std::optional<PageReadAhead> ahead = std::nullopt);
    static std::optional<PageReadAhead> readAhead(OrderQueries::Opening opening);
    // What the start reads in one go: the page its first load will ask for, from the oldest date and the clients.
    OrderQueries::OpeningPlan openingPlan() const;
    // The oldest date read (or its failure) taken in, as initializeDates does after its read.
    void takeOldestDate(const QDateTime &oldest);
    // The clients read taken in, as loadClients does after its read.
    void takeClients(const engine::Rows &rows);
    // The filter pass. One that ends a page load takes the orders the load read whole when they are still the ones
    // drawn, and hides the loading entry as the page's cards show.
    QCoro::Task<> runFilterOrders(std::optional<PageRead> pageLoad = std::nullopt);
    QCoro::Task<> runSearch(QString text);
    QCoro::Task<> runSingleOrder(qint64 clientId, int orderNumber);
    QCoro::Task<> runUpdateDateRange();
    QCoro::Task<> lookUpRating(qint64 clientId);
    // A fresh copy of each row with its sessions and an observable total that the running total follows.
    OrderList entriesOf(const engine::Rows &rows, const OrderQueries::SessionsByOrder &corrections,
                        const OrderQueries::SessionsByOrder &work);
    void recalculateTotalDisplayedCost();
    // A displayed list that holds every order that passes, with its total (key: what it was made for, none for a
    // search or one order alone).
    void setDisplayed(OrderList orders, double total, std::optional<ListKey> key = std::nullopt);
    // The drawn orders of a filter pass, shown before the list is counted: in place in the counted list when it was
    // made for the same, else alone.
    void showDrawnOrders(const OrderList &drawn, const ListKey &key);
    // The counted list: the drawn orders whole, the others as summaries of their rows.
    OrderList withSummaries(const engine::Rows &listed, const OrderList &drawn) const;
    void clearSearchController();
    void resetViewKey();
    // Empties the cards' copy-path lookups (the list starts over).
    void clearImageCaches();
    void selectClient(std::optional<qint64> clientId);
    void saveSelectedClientId(std::optional<qint64> clientId);
    std::optional<OrderQueries::DateRange> queryRange() const;
    std::optional<OrderQueries::DateRange> queryRange(const std::optional<Range> &range) const;
    orders_screen_rules::ListFilters listFilters() const;
    void setLoading(bool loading);
    // This month (current) or Last month turned on or off: the other goes off, both are stored, the range follows.
    void applyMonthSwitch(bool current, bool on);
    void initializeOrderStateNotifiers(const std::shared_ptr<OrderEntry> &order);
    void emptyLists();
    // The search ends, both lists start over and the first page loads with the list at its top.
    QCoro::Task<> reloadFromTop();
    void leaveSingleOrderMode();
    bool isCurrent(int requestId) const { return requestId == m_loadRequestId; }

    OrderQueries &m_orderQueries;
    ClientStore &m_clientStore;
    engine::Preferences &m_preferences;
    QPointer<OrderNavigationNotifier> m_navigationNotifier;
    engine::TimerSource &m_timers;

    engine::Rows m_clients;
    QHash<qint64, std::optional<double>> m_ratings;
    QSet<qint64> m_failedRatings;
    std::optional<qint64> m_selectedClientId;
    OrderList m_orders;
    OrderList m_filteredOrders;
    bool m_listCounted = true;
    // The count shown while the displayed list waits for its count.
    int m_countShown = 0;
    // What the counted displayed list was made for.
    std::optional<ListKey> m_countedKey;
    RealNotifier m_totalDisplayedCost;
    OrderViewState m_viewState;
    std::optional<Range> m_dateRange;
    QDateTime m_oldestOrderDate;
    QDateTime m_latestDate;
    qint64 m_sliderMin = 0;
    qint64 m_sliderMax = 0;
    int m_currentPage = 0;
    bool m_hasMore = true;
    bool m_isLoading = false;
    int m_loadRequestId = 0;
    // Moves on with every client change, navigation request and return to the full list: a filter pass or search
    // started before one drops its result.
    int m_listGeneration = 0;
    QString m_searchText; // what the search field holds
    QString m_searchQuery;
    std::unique_ptr<engine::PeriodicTimer> m_searchDebounce;
    bool m_showOnlyOpen = false;
    bool m_showOnlyClosed = false;
    bool m_onlyNotInStatement = false;
    bool m_isCurrentMonthSelected = false;
    bool m_isPreviousMonthSelected = false;
    bool m_showArchivedOrders = true;
    bool m_isUpdatingDateRange = false;
    bool m_pendingExpand = false;
    std::optional<int> m_pendingOrderNumber;
    bool m_singleOrderMode = false;
    std::optional<qint64> m_singleOrderClientId;
    std::optional<int> m_singleOrderNumber;
    int m_viewKey = 0;
    bool m_showScrollToTop = false;
    bool m_isScrollingToTop = false;
    bool m_isFarScrollToTop = false;
    OrderImageCache m_imageCache;
};

} // namespace quorvel::app
