#include "app/orders/orders_screen/state/orders_list_loader.h"

#include "app/data/stores/order_columns.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/state/orders_client_choice.h"
#include "app/orders/orders_screen/state/orders_filters.h"
#include "app/orders/orders_screen/state/orders_search.h"
#include "app/orders/orders_screen/state/pending_expansion.h"
#include "app/orders/orders_screen/state/single_order_mode.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QHash>
#include <QPointer>

#include <algorithm>
#include <functional>

namespace quorvel::app {

namespace o = order_columns;
namespace rules = orders_screen_rules;

namespace {

QList<qint64> idsOf(const engine::Rows &rows)
{
    QList<qint64> ids;
    for (const engine::Row &row : rows)
        ids << row.value(o::kId).toLongLong();
    return ids;
}

// The places of the orders held as summaries before the last order held whole: orders counted among those drawn
// that no page read.
QList<qsizetype> missedPlaces(const DisplayedOrders &counted)
{
    qsizetype last = counted.size() - 1;
    while (last >= 0 && counted.isSummary(last))
        --last;
    QList<qsizetype> places;
    for (qsizetype place = 0; place < last; ++place) {
        if (counted.isSummary(place) && counted.hasId(place))
            places << place;
    }
    return places;
}

engine::Rows withoutArchived(const engine::Rows &rows)
{
    engine::Rows kept;
    for (const engine::Row &row : rows) {
        if (row.value(o::kIsFinish).toInt() != 1)
            kept << row;
    }
    return kept;
}

} // namespace

OrdersListLoader::OrdersListLoader(OrderQueries &orders, Parts parts, QObject *parent)
    : QObject(parent), m_orderQueries(orders), m_parts(parts)
{
}

// ---- the start ----

std::optional<OrdersListLoader::PageReadAhead> OrdersListLoader::readAhead(OrderQueries::Opening opening)
{
    if (!opening.request)
        return std::nullopt;
    PageReadAhead ahead;
    ahead.request = std::move(*opening.request);
    ahead.page = std::move(opening.page);
    ahead.error = opening.pageError;
    return ahead;
}

OrderQueries::OpeningPlan OrdersListLoader::openingPlan(bool rangeFollowsSwitches) const
{
    // Everything the plan reads is copied: it runs on the database's thread. A load that ends up asking for another
    // page (the preferences or the clock moved meanwhile) reads its own.
    using Range = OrdersFilters::Range;
    const std::optional<int> stored = m_parts.clients.storedClientId();
    const bool currentMonth = m_parts.filters.isCurrentMonthSelected();
    const bool previousMonth = m_parts.filters.isPreviousMonthSelected();
    const QDateTime oldestBefore = m_parts.filters.oldestOrderDate();
    const std::optional<Range> rangeBefore = m_parts.filters.dateRange();
    const QDateTime current = engine::Clock::instance().now();
    const QList<qint64> drawn = m_parts.viewState.drawableOrderIds();
    return [=](const std::optional<QDateTime> &oldest,
               const engine::Rows &clients) -> std::optional<OrderQueries::PageRequest> {
        const std::optional<qint64> client = OrdersClientChoice::chosenClient(clients, stored);
        if (!client)
            return std::nullopt;
        const QDateTime oldestDay = oldest ? QDateTime(oldest->date(), QTime(0, 0)) : oldestBefore;
        std::optional<Range> range = oldest ? std::optional<Range>(Range{oldestDay, current}) : rangeBefore;
        if (rangeFollowsSwitches)
            range = OrdersFilters::switchedRange(currentMonth, previousMonth, oldestDay, current);
        return OrderQueries::PageRequest::of(*client, 0, OrdersFilters::queryRange(range), drawn);
    };
}

// ---- the paged load ----

QCoro::Task<> OrdersListLoader::loadOrders(bool loadMore, std::optional<PageReadAhead> ahead)
{
    OrdersPagedList &list = m_parts.list;
    if (!m_parts.clients.selectedClientId() || !m_parts.search.query().isEmpty() || m_parts.singleOrder.isOn() ||
        list.isLoading())
        co_return;
    QPointer<OrdersListLoader> self(this);
    const int requestId = ++m_loadRequestId;
    list.setLoading(true);
    if (!loadMore)
        list.startOver();
    const qint64 clientId = *m_parts.clients.selectedClientId();
    const std::optional<OrderQueries::DateRange> range = m_parts.filters.queryRange();
    // A further page begins after the last order read, not at a count of them: what the list lost or gained
    // above it since (a delete, a new order, a status change) moves no order past it.
    std::optional<OrderQueries::PageStart> after;
    if (loadMore)
        after = list.nextStart();
    // A further page is read alone: the orders drawn already are read again only when the register was written
    // since the list was read (the filter pass below then reads them).
    const QList<qint64> drawn = loadMore ? QList<qint64>() : m_parts.viewState.drawableOrderIds();
    const quint64 noteEdits = m_parts.viewState.noteEditCount();
    bool failed = false;
    try {
        // The count, the page, and the orders the list will draw read whole, with their sessions, come in one read.
        OrderQueries::Page read;
        const OrderQueries::PageRequest request = OrderQueries::PageRequest::following(clientId, after, range, drawn);
        if (ahead && ahead->request.readsSameAs(request)) {
            if (ahead->error)
                std::rethrow_exception(ahead->error);
            read = std::move(ahead->page);
        } else {
            read = co_await m_orderQueries.getPageWithSessions(request);
            if (!self || !isCurrent(requestId))
                co_return;
        }
        const engine::Rows &rows = read.rows;
        if (rows.isEmpty()) {
            list.setHasMore(false);
            list.setLoading(false);
            co_return;
        }
        if (rows.size() >= read.fromStart)
            list.setHasMore(false);
        list.pageReadUpTo(rows.last());
        const OrderList entries = list.entriesOf(rows, read.whole.corrections, read.whole.work);
        list.initializeOrderStateNotifiers(entries);
        if (m_parts.singleOrder.isOn()) {
            list.setLoading(false);
            co_return;
        }
        list.appendLoaded(entries);
        // The page's cards show as the loading entry goes; the list is counted after.
        PageRead pageRead{requestId, clientId,  range, QSet<qint64>(drawn.cbegin(), drawn.cend()),
                          noteEdits, read.whole};
        for (const std::shared_ptr<OrderEntry> &entry : entries)
            pageRead.asked.insert(entry->id());
        if (loadMore && showFurtherPage(pageRead)) {
            list.setLoading(false);
            co_return;
        }
        co_await runFilterOrders(pageRead);
        if (self && isCurrent(requestId))
            list.setLoading(false);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] page load failed:" << error.what();
        failed = true;
    }
    if (failed && self && isCurrent(requestId))
        list.setLoading(false);
}

// ---- the filter pass and the search ----

bool OrdersListLoader::showFurtherPage(const PageRead &page)
{
    OrdersPagedList &list = m_parts.list;
    const std::optional<qint64> clientId = m_parts.clients.selectedClientId();
    const QString query = m_parts.search.query();
    const std::optional<OrderQueries::DateRange> range = m_parts.filters.queryRange();
    if (!page.whole.stamp || !clientId || *clientId != page.clientId || !query.isEmpty() || range != page.range)
        return false;
    const rules::ListFilters filters = m_parts.filters.listFilters();
    if (!list.isCountedAt(OrdersPagedList::ListKey{page.clientId, query, range, filters}, *page.whole.stamp))
        return false;
    engine::Rows kept;
    for (const engine::Row &row : page.whole.rows) {
        if (rules::passesListFilters(row, filters))
            kept << row;
    }
    const OrderList drawn = list.entriesOf(kept, page.whole.corrections, page.whole.work);
    for (const std::shared_ptr<OrderEntry> &entry : drawn)
        m_parts.viewState.refreshForFilterPass(*entry, page.noteEdits);
    const int ticket = takeTicket();
    // The cards show as the loading entry goes.
    list.setLoadingFlag(false);
    if (!list.showPageInCountedList(drawn)) {
        list.setLoadingFlag(true);
        return false;
    }
    // A pass that began before the page was read would show the list without it.
    shownFor(ticket);
    list.expandPending(m_parts.expansion);
    return true;
}

QCoro::Task<> OrdersListLoader::filterOrders()
{
    return runFilterOrders(std::nullopt);
}

QCoro::Task<> OrdersListLoader::runFilterOrders(std::optional<PageRead> pageLoad)
{
    if (!m_parts.clients.selectedClientId())
        co_return;
    QPointer<OrdersListLoader> self(this);
    OrdersPagedList &list = m_parts.list;
    const qint64 clientId = *m_parts.clients.selectedClientId();
    const int generation = m_listGeneration;
    const int ticket = takeTicket();
    const QString query = m_parts.search.query();
    const std::optional<OrderQueries::DateRange> range = m_parts.filters.queryRange();
    // The orders the screen draws are read whole, with their sessions (or taken from the page load that read them for
    // the same list); the others only by their id and total.
    const QList<qint64> drawable = m_parts.viewState.drawableOrderIds();
    const bool readByPage = pageLoad && pageLoad->clientId == clientId && query.isEmpty() && pageLoad->range == range &&
                            std::all_of(drawable.cbegin(), drawable.cend(),
                                        [&asked = pageLoad->asked](qint64 id) { return asked.contains(id); });
    const quint64 noteEdits = readByPage ? pageLoad->noteEdits : m_parts.viewState.noteEditCount();
    OrderQueries::OrdersWithSessions read;
    if (readByPage)
        read = pageLoad->whole;
    else
        read = co_await m_orderQueries.searchOrdersAmong(clientId, query, range, drawable);
    // A pass from before a client change or a navigation request would show a list that is no longer asked for
    // (another client's, or the whole list over the one order shown alone) and take the expansion a request left.
    if (!self || m_listGeneration != generation || !mayShow(ticket))
        co_return;
    const rules::ListFilters filters = m_parts.filters.listFilters();
    engine::Rows kept;
    for (const engine::Row &row : read.rows) {
        if (rules::passesListFilters(row, filters))
            kept << row;
    }
    const OrderList drawn = list.entriesOf(kept, read.corrections, read.work);
    for (const std::shared_ptr<OrderEntry> &entry : drawn)
        m_parts.viewState.refreshForFilterPass(*entry, noteEdits);
    const OrdersPagedList::ListKey key{clientId, query, range, filters};
    if (pageLoad && isCurrent(pageLoad->requestId))
        list.setLoadingFlag(false);
    list.showDrawnOrders(drawn, key);
    shownFor(ticket);
    const std::function<bool(const engine::Row &)> passes = [filters](const engine::Row &row) {
        return rules::passesListFilters(row, filters);
    };
    DisplayedOrders counted;
    {
        // The totals read go as soon as the list holds them.
        const QList<OrderQueries::OrderTotal> listed =
            co_await m_orderQueries.searchOrderTotals(clientId, query, range, passes);
        if (!self || m_listGeneration != generation || !mayShow(ticket))
            co_return;
        counted = OrdersPagedList::withSummaries(listed, drawn);
    }
    // An order that came in among those drawn (a new one, a duplicate) lies before the next page's start: no page
    // reads it, and the list would count an order it never draws. A few such orders are read whole here.
    const QList<qsizetype> missed = missedPlaces(counted);
    if (!missed.isEmpty() && missed.size() <= OrderQueries::kPageSize) {
        QList<qint64> ids;
        for (const qsizetype place : missed)
            ids << counted.id(place);
        const OrderQueries::OrdersWithSessions found =
            co_await m_orderQueries.searchOrdersAmong(clientId, query, range, ids);
        if (!self || m_listGeneration != generation || !mayShow(ticket))
            co_return;
        QHash<qint64, std::shared_ptr<OrderEntry>> byId;
        for (const std::shared_ptr<OrderEntry> &entry : list.entriesOf(found.rows, found.corrections, found.work)) {
            m_parts.viewState.initialize(*entry);
            byId.insert(entry->id(), entry);
        }
        for (const qsizetype place : missed) {
            if (std::shared_ptr<OrderEntry> entry = byId.value(counted.id(place)))
                counted.placeWhole(place, std::move(entry));
        }
    }
    double total = 0.0;
    for (qsizetype place = 0; place < counted.size(); ++place)
        total += counted.rowTotal(place);
    // Counted after the drawn orders were read: a write between the two moves the register past the stamp kept.
    list.setDisplayed(std::move(counted), total, key, read.stamp);
    list.expandPending(m_parts.expansion);
}

QCoro::Task<> OrdersListLoader::search(QString text)
{
    if (!m_parts.clients.selectedClientId() || text.isEmpty()) {
        co_await runFilterOrders(std::nullopt);
        co_return;
    }
    QPointer<OrdersListLoader> self(this);
    OrdersPagedList &list = m_parts.list;
    list.setLoading(true);
    const qint64 clientId = *m_parts.clients.selectedClientId();
    const int generation = m_listGeneration;
    const int ticket = takeTicket();
    const std::optional<OrderQueries::DateRange> range = m_parts.filters.queryRange();
    bool failed = false;
    try {
        const engine::Rows found = co_await m_orderQueries.searchOrders(clientId, text, range);
        if (!self)
            co_return;
        const engine::Rows rows = m_parts.filters.showArchivedOrders() ? found : withoutArchived(found);
        const QList<qint64> ids = idsOf(rows);
        const OrderQueries::SessionsByOrder work = co_await m_orderQueries.getWorkSessionsForOrders(ids);
        if (!self)
            co_return;
        const OrderQueries::SessionsByOrder corrections = co_await m_orderQueries.getCorrectionSessionsForOrders(ids);
        if (!self)
            co_return;
        if (m_listGeneration != generation || !mayShow(ticket)) {
            list.endLoading();
            co_return;
        }
        const OrderList entries = list.entriesOf(rows, corrections, work);
        double total = 0.0;
        for (const std::shared_ptr<OrderEntry> &entry : entries) {
            total += rules::orderTotalCost(entry->row);
            m_parts.viewState.createMissingForSearch(*entry);
        }
        list.setLoadingFlag(false);
        list.setDisplayed(entries, total);
        shownFor(ticket);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] search failed:" << error.what();
        failed = true;
    }
    if (failed && self)
        list.setLoading(false);
}

// ---- the order shown alone ----

QCoro::Task<> OrdersListLoader::loadSingleOrder(qint64 clientId, int orderNumber)
{
    QPointer<OrdersListLoader> self(this);
    OrdersPagedList &list = m_parts.list;
    list.setLoading(true);
    bool failed = false;
    try {
        const engine::Rows rows = co_await m_orderQueries.getOrderByClientAndNumber(clientId, orderNumber);
        if (!self)
            co_return;
        if (rows.isEmpty()) {
            list.emptyLists();
            list.endLoading();
            co_return;
        }
        const engine::Rows first = engine::Rows() << rows.first();
        const qint64 id = rows.first().value(o::kId).toLongLong();
        const engine::Rows corrections = co_await m_orderQueries.getCorrectionSessions(id);
        if (!self)
            co_return;
        const engine::Rows work = co_await m_orderQueries.getWorkSessions(id);
        if (!self)
            co_return;
        OrderQueries::SessionsByOrder correctionsById;
        correctionsById.insert(id, corrections);
        OrderQueries::SessionsByOrder workById;
        workById.insert(id, work);
        const OrderList entries = list.entriesOf(first, correctionsById, workById);
        list.initializeOrderStateNotifiers(entries);
        list.setLoaded(entries);
        list.setLoadingFlag(false);
        list.setDisplayed(entries, rules::orderTotalCost(entries.first()->row));
        m_parts.viewState.expandedFlag(id).setValue(true);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] single order load failed:" << error.what();
        failed = true;
    }
    if (failed && self)
        list.setLoading(false);
}

// ---- the statement's rows ----

QCoro::Task<engine::Rows> OrdersListLoader::displayedRows()
{
    // Nothing of the state is touched after the read: the list is the one of this moment.
    const DisplayedOrders orders = m_parts.list.displayedOrders();
    QList<qint64> summaries;
    for (qsizetype place = 0; place < orders.size(); ++place) {
        if (orders.isSummary(place) && orders.hasId(place))
            summaries << orders.id(place);
    }
    QHash<qint64, engine::Row> read;
    if (!summaries.isEmpty()) {
        const engine::Rows rows = co_await m_orderQueries.getOrdersById(summaries);
        for (const engine::Row &row : rows)
            read.insert(row.value(o::kId).toLongLong(), row);
    }
    engine::Rows rows;
    rows.reserve(orders.size());
    for (qsizetype place = 0; place < orders.size(); ++place) {
        if (!orders.isSummary(place)) {
            const std::shared_ptr<OrderEntry> &order = orders.whole(place);
            engine::Row row = order->row;
            row.insert(o::kTotalCost, order->totalCost->value());
            rows << row;
        } else if (const auto found = read.constFind(orders.id(place)); found != read.constEnd()) {
            rows << *found;
        }
    }
    co_return rows;
}

} // namespace quorvel::app
