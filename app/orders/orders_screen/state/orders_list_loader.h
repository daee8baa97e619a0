#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/orders_screen/state/orders_paged_list.h"

#include <QObject>
#include <QSet>

#include <qcoro/qcorotask.h>

#include <exception>
#include <optional>

namespace quorvel::app {

class OrderViewState;
class OrdersClientChoice;
class OrdersFilters;
class OrdersSearch;
class PendingExpansion;
class SingleOrderMode;

// The reads that fill the orders screen's lists: the paged load, the filter pass, the search and the order shown
// alone, and the plan of the start's one read.
//
// Reads interleave on the event loop: a paged load checks after each query that the loader still lives and that no
// newer load, client change or navigation request has come (the load request id, which dropRunningLoads moves on);
// the filter pass and the search drop their result only after a client change, a navigation request or a return to
// the full list (the list generation, which startNewGeneration moves on), so otherwise whichever of them finishes
// last sets the displayed list.
class OrdersListLoader : public QObject {
    Q_OBJECT
public:
    // The parts it reads and fills; they outlive it.
    struct Parts {
        OrdersClientChoice &clients;
        OrdersFilters &filters;
        OrdersSearch &search;
        SingleOrderMode &singleOrder;
        PendingExpansion &expansion;
        OrdersPagedList &list;
        OrderViewState &viewState;
    };

    // A page read before its load asked for it (with the opening's reads), for the request it was read for.
    struct PageReadAhead {
        OrderQueries::PageRequest request;
        OrderQueries::Page page;
        std::exception_ptr error;
    };

    OrdersListLoader(OrderQueries &orders, Parts parts, QObject *parent = nullptr);

    // What the start reads in one go: the page its first load will ask for, from the oldest date and the clients
    // (rangeFollowsSwitches: the range will follow the month switches, as no update of it runs).
    OrderQueries::OpeningPlan openingPlan(bool rangeFollowsSwitches) const;
    static std::optional<PageReadAhead> readAhead(OrderQueries::Opening opening);

    // The paged load; loadMore appends the next page, otherwise the loaded list starts over. A page read ahead for
    // the same request is taken instead of reading it again.
    QCoro::Task<> loadOrders(bool loadMore, std::optional<PageReadAhead> ahead = std::nullopt);
    // The filter pass: the drawn orders read whole and shown, then every order that passes counted and summed.
    QCoro::Task<> filterOrders();
    // The search for one text (the filter pass for an empty one).
    QCoro::Task<> search(QString text);
    QCoro::Task<> loadSingleOrder(qint64 clientId, int orderNumber);
    // The rows of every displayed order, in the list's order: those held whole as they stand, with their total as it
    // is now; the summaries read now (an order no longer in the register is left out).
    QCoro::Task<engine::Rows> displayedRows();

    int loadRequestId() const { return m_loadRequestId; }
    // Paged loads still running drop what they read.
    void dropRunningLoads() { ++m_loadRequestId; }
    // Filter passes and searches still running drop their result.
    void startNewGeneration() { ++m_listGeneration; }

private:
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

    // The filter pass. One that ends a page load takes the orders the load read whole when they are still the ones
    // drawn, and hides the loading entry as the page's cards show.
    QCoro::Task<> runFilterOrders(std::optional<PageRead> pageLoad);
    // What ends a further page when nothing was written since the displayed list was read: the page's orders that
    // pass take their places in the counted list, which is not read again, and only they are refreshed. False when
    // the list must be read again (written since, or not counted for these switches).
    bool showFurtherPage(const PageRead &page);
    bool isCurrent(int requestId) const { return requestId == m_loadRequestId; }
    // Filter passes and searches end in any order: each takes a ticket as it starts, and a list is shown only when no
    // list asked for later has been shown already, so that an earlier text's pass never covers a later search.
    int takeTicket() { return ++m_lastTicket; }
    bool mayShow(int ticket) const { return ticket >= m_shownTicket; }
    void shownFor(int ticket) { m_shownTicket = ticket; }

    OrderQueries &m_orderQueries;
    Parts m_parts;
    int m_loadRequestId = 0;
    // Moves on with every client change, navigation request and return to the full list.
    int m_listGeneration = 0;
    int m_lastTicket = 0;
    int m_shownTicket = 0;
};

} // namespace quorvel::app
