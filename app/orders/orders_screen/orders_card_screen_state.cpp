#include "app/orders/orders_screen/orders_card_screen_state.h"

#include "app/core/detached_task.h"
#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/order_columns.h"
#include "app/orders/order_navigation_notifier.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"

#include <QDebug>

#include <algorithm>

#include <chrono>

namespace quorvel::app {

namespace o = order_columns;
namespace rules = orders_screen_rules;
namespace keys = preference_keys;

namespace {

const QString kCorrectionSessionsKey = QStringLiteral("correctionSessions");
const QString kWorkSessionsKey = QStringLiteral("workSessions");

QDateTime now()
{
    return engine::Clock::instance().now();
}

QList<qint64> idsOf(const engine::Rows &rows)
{
    QList<qint64> ids;
    for (const engine::Row &row : rows)
        ids << row.value(o::kId).toLongLong();
    return ids;
}

bool sameRange(const std::optional<OrderQueries::DateRange> &a, const std::optional<OrderQueries::DateRange> &b)
{
    return a.has_value() == b.has_value() && (!a || (a->start == b->start && a->end == b->end));
}

bool sameFilters(const rules::ListFilters &a, const rules::ListFilters &b)
{
    return a.onlyOpen == b.onlyOpen && a.onlyClosed == b.onlyClosed && a.onlyNotInStatement == b.onlyNotInStatement &&
           a.showArchived == b.showArchived;
}

// An order's total as the displayed list sums it: the observable total of an order held whole, the row's of a summary.
double displayedCost(const OrderEntry &order)
{
    return order.totalCost ? order.totalCost->value() : rules::orderTotalCost(order.row);
}

// The client the list opens on: the stored one when it is among the visible clients, else the first of them.
std::optional<qint64> chosenClient(const engine::Rows &clients, std::optional<int> stored)
{
    std::optional<qint64> first;
    if (!clients.isEmpty())
        first = clients.first().value(client_columns::kId).toLongLong();
    std::optional<qint64> chosen = first;
    if (stored) {
        for (const engine::Row &row : clients) {
            if (row.value(client_columns::kId).toLongLong() == *stored)
                chosen = *stored;
        }
    }
    return chosen;
}

// The range the month switches give: this month, last month, or from the oldest order's day to now.
rules::Range switchedRange(bool currentMonth, bool previousMonth, const QDateTime &oldest, const QDateTime &now)
{
    if (currentMonth)
        return rules::currentMonth(now);
    if (previousMonth)
        return rules::previousMonth(now);
    return rules::Range{oldest, now};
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

OrdersCardScreenState::OrdersCardScreenState(OrderQueries &orders, ClientStore &clients,
                                             engine::Preferences &preferences, OrderNavigationNotifier *navigation,
                                             engine::TimerSource &timers, QObject *parent)
    : QObject(parent), m_orderQueries(orders), m_clientStore(clients), m_preferences(preferences),
      m_navigationNotifier(navigation), m_timers(timers), m_oldestOrderDate(kDefaultOldestDate, QTime(0, 0)),
      m_latestDate(now()), m_sliderMin(m_oldestOrderDate.toMSecsSinceEpoch()),
      m_sliderMax(m_latestDate.toMSecsSinceEpoch())
{
}

bool OrdersCardScreenState::ListKey::operator==(const ListKey &other) const
{
    return clientId == other.clientId && query == other.query && sameRange(range, other.range) &&
           sameFilters(filters, other.filters);
}

OrdersCardScreenState::~OrdersCardScreenState()
{
    if (m_navigationNotifier)
        disconnect(m_navigationNotifier, nullptr, this, nullptr);
}

// ---- start ----

QCoro::Task<> OrdersCardScreenState::initializeApp()
{
    QPointer<OrdersCardScreenState> self(this);
    QString failure;
    try {
        m_isCurrentMonthSelected = m_preferences.getBool(keys::kIsCurrentMonthSelected).value_or(false);
        m_isPreviousMonthSelected = m_preferences.getBool(keys::kIsPreviousMonthSelected).value_or(false);
        m_showArchivedOrders = m_preferences.getBool(keys::kShowArchivedOrders).value_or(true);
        emit changed();
        // The oldest date, the clients and the first page are read in one go; each is then taken in, in that order, as
        // its own read would be.
        const OrderQueries::OpeningPlan plan = openingPlan();
        OrderQueries::Opening opening = co_await m_orderQueries.getOpening(plan);
        if (!self)
            co_return;
        if (!opening.oldestError) {
            takeOldestDate(opening.oldest);
        } else {
            try {
                std::rethrow_exception(opening.oldestError);
            } catch (const std::exception &error) {
                qWarning().noquote() << "[OrdersScreen] oldest order date failed:" << error.what();
            }
        }
        if (!self)
            co_return;
        if (!m_isUpdatingDateRange)
            runDetached(updateDateRangeBasedOnState());
        if (opening.clientsError)
            std::rethrow_exception(opening.clientsError);
        takeClients(opening.clients);
        if (!self)
            co_return;
        co_await loadSelectedClientId();
        if (!self)
            co_return;
        if (m_selectedClientId) {
            co_await runLoadOrders(false, readAhead(std::move(opening)));
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isNull() || !self)
        co_return;
    qWarning().noquote() << "[OrdersScreen] loading failed:" << failure;
    emit loadFailed(failure);
}

std::optional<OrdersCardScreenState::PageReadAhead> OrdersCardScreenState::readAhead(OrderQueries::Opening opening)
{
    if (!opening.request)
        return std::nullopt;
    PageReadAhead ahead;
    ahead.request = std::move(*opening.request);
    ahead.page = std::move(opening.page);
    ahead.error = opening.pageError;
    return ahead;
}

OrderQueries::OpeningPlan OrdersCardScreenState::openingPlan() const
{
    // Everything the plan reads is copied: it runs on the database's thread. A load that ends up asking for another
    // page (the preferences or the clock moved meanwhile) reads its own.
    const std::optional<int> stored = m_preferences.getInt(keys::kSelectedClientId);
    const bool currentMonth = m_isCurrentMonthSelected;
    const bool previousMonth = m_isPreviousMonthSelected;
    const bool rangeFollowsSwitches = !m_isUpdatingDateRange;
    const QDateTime oldestBefore = m_oldestOrderDate;
    const std::optional<Range> rangeBefore = m_dateRange;
    const QDateTime current = now();
    const QList<qint64> drawn = m_viewState.drawableOrderIds();
    return [=](const std::optional<QDateTime> &oldest,
               const engine::Rows &clients) -> std::optional<OrderQueries::PageRequest> {
        const std::optional<qint64> client = chosenClient(clients, stored);
        if (!client)
            return std::nullopt;
        const QDateTime oldestDay = oldest ? QDateTime(oldest->date(), QTime(0, 0)) : oldestBefore;
        std::optional<Range> range = oldest ? std::optional<Range>(Range{oldestDay, current}) : rangeBefore;
        if (rangeFollowsSwitches)
            range = switchedRange(currentMonth, previousMonth, oldestDay, current);
        std::optional<OrderQueries::DateRange> queried;
        if (range)
            queried = OrderQueries::DateRange{range->start, range->end};
        return OrderQueries::PageRequest::of(*client, 0, queried, drawn);
    };
}

void OrdersCardScreenState::attachNavigation()
{
    if (!m_navigationNotifier)
        return;
    connect(m_navigationNotifier, &OrderNavigationNotifier::changed, this,
            &OrdersCardScreenState::handleOrderNavigationRequest, Qt::UniqueConnection);
    handleOrderNavigationRequest();
}

// ---- rows and totals ----

OrderList OrdersCardScreenState::entriesOf(const engine::Rows &rows, const OrderQueries::SessionsByOrder &corrections,
                                           const OrderQueries::SessionsByOrder &work)
{
    OrderList entries;
    entries.reserve(rows.size());
    // Only the paged rows carry the joined session ids, which the entries leave out. The rows of one read share their
    // names: the names without the ids are made once for them.
    QStringList names;
    QStringList keptNames;
    QList<int> keptColumns;
    for (const engine::Row &row : rows) {
        auto entry = std::make_shared<OrderEntry>();
        if (row.names() != names) {
            names = row.names();
            keptNames.clear();
            keptColumns.clear();
            for (int column = 0; column < names.size(); ++column) {
                if (names.at(column) != kCorrectionSessionsKey && names.at(column) != kWorkSessionsKey) {
                    keptNames << names.at(column);
                    keptColumns << column;
                }
            }
            if (keptNames.size() == names.size())
                keptNames = names;
        }
        if (keptColumns.size() == row.size()) {
            entry->row = row;
        } else {
            QVariantList values;
            values.reserve(keptColumns.size());
            for (const int column : std::as_const(keptColumns))
                values << row.at(column);
            entry->row = engine::Row(keptNames, std::move(values));
        }
        const qint64 id = row.value(o::kId).toLongLong();
        entry->correctionSessions = corrections.value(id);
        entry->workSessions = work.value(id);
        entry->totalCost = std::make_shared<RealNotifier>();
        entry->totalCost->setValue(rules::orderTotalCost(row));
        connect(entry->totalCost.get(), &ChangeNotifier::changed, this,
                &OrdersCardScreenState::recalculateTotalDisplayedCost);
        entries << entry;
    }
    return entries;
}

void OrdersCardScreenState::recalculateTotalDisplayedCost()
{
    // A list waiting for its count has no total yet: the last one stays.
    if (!m_listCounted)
        return;
    double total = 0.0;
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders))
        total += displayedCost(*order);
    m_totalDisplayedCost.setValue(total);
}

int OrdersCardScreenState::displayedCount() const
{
    return m_listCounted ? int(m_filteredOrders.size()) : m_countShown;
}

void OrdersCardScreenState::setDisplayed(OrderList orders, double total, std::optional<ListKey> key)
{
    m_filteredOrders = std::move(orders);
    m_listCounted = true;
    m_countedKey = std::move(key);
    m_totalDisplayedCost.setValue(total);
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

void OrdersCardScreenState::showDrawnOrders(const OrderList &drawn, const ListKey &key)
{
    if (m_listCounted && m_countedKey == key) {
        QHash<qint64, std::shared_ptr<OrderEntry>> byId;
        for (const std::shared_ptr<OrderEntry> &order : drawn)
            byId.insert(order->id(), order);
        OrderList list;
        list.reserve(m_filteredOrders.size());
        double total = 0.0;
        for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders)) {
            list << (order->hasId() ? byId.value(order->id(), order) : order);
            total += rules::orderTotalCost(list.last()->row);
        }
        setDisplayed(list, total, key);
        return;
    }
    if (m_listCounted)
        m_countShown = int(m_filteredOrders.size());
    m_filteredOrders = drawn;
    m_listCounted = false;
    m_countedKey.reset();
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

OrderList OrdersCardScreenState::withSummaries(const engine::Rows &listed, const OrderList &drawn) const
{
    QHash<qint64, std::shared_ptr<OrderEntry>> byId;
    for (const std::shared_ptr<OrderEntry> &order : drawn)
        byId.insert(order->id(), order);
    OrderList list;
    list.reserve(listed.size());
    for (const engine::Row &row : listed) {
        std::shared_ptr<OrderEntry> order = byId.value(row.value(o::kId).toLongLong());
        if (!order) {
            order = std::make_shared<OrderEntry>();
            order->row = row;
        }
        list << order;
    }
    return list;
}

QCoro::Task<engine::Rows> OrdersCardScreenState::displayedRows()
{
    // Nothing of the state is touched after the read: the list is the one of this moment.
    const OrderList orders = m_filteredOrders;
    QList<qint64> summaries;
    for (const std::shared_ptr<OrderEntry> &order : orders) {
        if (order->isSummary() && order->hasId())
            summaries << order->id();
    }
    QHash<qint64, engine::Row> read;
    if (!summaries.isEmpty()) {
        const engine::Rows rows = co_await m_orderQueries.getOrdersById(summaries);
        for (const engine::Row &row : rows)
            read.insert(row.value(o::kId).toLongLong(), row);
    }
    engine::Rows rows;
    rows.reserve(orders.size());
    for (const std::shared_ptr<OrderEntry> &order : orders) {
        if (!order->isSummary()) {
            engine::Row row = order->row;
            row.insert(o::kTotalCost, order->totalCost->value());
            rows << row;
        } else if (const auto found = read.constFind(order->id()); found != read.constEnd()) {
            rows << *found;
        }
    }
    co_return rows;
}

void OrdersCardScreenState::initializeOrderStateNotifiers(const std::shared_ptr<OrderEntry> &order)
{
    m_viewState.initialize(*order);
    m_viewState.syncDropTargets(m_filteredOrders.isEmpty() ? OrderList() << order : m_filteredOrders);
}

void OrdersCardScreenState::emptyLists()
{
    m_orders.clear();
    m_filteredOrders.clear();
    m_listCounted = true;
    m_countedKey.reset();
    recalculateTotalDisplayedCost();
    m_currentPage = 0;
}

void OrdersCardScreenState::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit listChanged();
}

std::optional<OrderQueries::DateRange> OrdersCardScreenState::queryRange() const
{
    return queryRange(m_dateRange);
}

std::optional<OrderQueries::DateRange> OrdersCardScreenState::queryRange(const std::optional<Range> &range) const
{
    if (!range)
        return std::nullopt;
    return OrderQueries::DateRange{range->start, range->end};
}

rules::ListFilters OrdersCardScreenState::listFilters() const
{
    return {m_showOnlyOpen, m_showOnlyClosed, m_onlyNotInStatement, m_showArchivedOrders};
}

// ---- the paged load ----

QCoro::Task<> OrdersCardScreenState::loadOrders(bool loadMore)
{
    return runLoadOrders(loadMore);
}

QCoro::Task<> OrdersCardScreenState::runLoadOrders(bool loadMore, std::optional<PageReadAhead> ahead)
{
    if (!m_selectedClientId || !m_searchQuery.isEmpty() || m_singleOrderMode || m_isLoading)
        co_return;
    QPointer<OrdersCardScreenState> self(this);
    const int requestId = ++m_loadRequestId;
    setLoading(true);
    if (!loadMore) {
        emptyLists();
        m_hasMore = true;
        emit listChanged();
    }
    const qint64 clientId = *m_selectedClientId;
    const std::optional<OrderQueries::DateRange> range = queryRange();
    const int page = m_currentPage;
    const QList<qint64> drawn = m_viewState.drawableOrderIds();
    const quint64 noteEdits = m_viewState.noteEditCount();
    bool failed = false;
    try {
        // The count, the page, and the orders the list will draw read whole, with their sessions, come in one read.
        OrderQueries::Page read;
        if (ahead && ahead->request.readsSameAs(OrderQueries::PageRequest::of(clientId, page, range, drawn))) {
            if (ahead->error)
                std::rethrow_exception(ahead->error);
            read = std::move(ahead->page);
        } else {
            read = co_await m_orderQueries.getPageWithSessions(clientId, page, range, drawn);
            if (!self || !isCurrent(requestId))
                co_return;
        }
        const int count = read.total;
        const engine::Rows &rows = read.rows;
        if (m_orders.size() >= count || rows.isEmpty()) {
            m_hasMore = false;
            setLoading(false);
            co_return;
        }
        if (rows.size() + m_orders.size() >= count)
            m_hasMore = false;
        else
            ++m_currentPage;
        const OrderList entries = entriesOf(rows, read.whole.corrections, read.whole.work);
        for (const std::shared_ptr<OrderEntry> &entry : entries)
            initializeOrderStateNotifiers(entry);
        if (m_singleOrderMode) {
            setLoading(false);
            co_return;
        }
        m_orders << entries;
        // The page's cards show as the loading entry goes; the list is counted after.
        PageRead pageRead{requestId, clientId,  range, QSet<qint64>(drawn.cbegin(), drawn.cend()),
                          noteEdits, read.whole};
        for (const std::shared_ptr<OrderEntry> &entry : entries)
            pageRead.asked.insert(entry->id());
        co_await runFilterOrders(pageRead);
        if (self && isCurrent(requestId))
            setLoading(false);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] page load failed:" << error.what();
        failed = true;
    }
    if (failed && self && isCurrent(requestId))
        setLoading(false);
}

// ---- the filter pass and the search ----

QCoro::Task<> OrdersCardScreenState::filterOrders()
{
    return runFilterOrders();
}

QCoro::Task<> OrdersCardScreenState::runFilterOrders(std::optional<PageRead> pageLoad)
{
    if (!m_selectedClientId)
        co_return;
    QPointer<OrdersCardScreenState> self(this);
    const qint64 clientId = *m_selectedClientId;
    const int generation = m_listGeneration;
    const QString query = m_searchQuery;
    const std::optional<OrderQueries::DateRange> range = queryRange();
    // The orders the screen draws are read whole, with their sessions (or taken from the page load that read them for
    // the same list); the others only by their id and total.
    const QList<qint64> drawable = m_viewState.drawableOrderIds();
    const bool readByPage = pageLoad && pageLoad->clientId == clientId && query.isEmpty() &&
                            sameRange(pageLoad->range, range) &&
                            std::all_of(drawable.cbegin(), drawable.cend(),
                                        [&asked = pageLoad->asked](qint64 id) { return asked.contains(id); });
    const quint64 noteEdits = readByPage ? pageLoad->noteEdits : m_viewState.noteEditCount();
    OrderQueries::OrdersWithSessions read;
    if (readByPage)
        read = pageLoad->whole;
    else
        read = co_await m_orderQueries.searchOrdersAmong(clientId, query, range, drawable);
    // A pass from before a client change or a navigation request would show a list that is no longer asked for
    // (another client's, or the whole list over the one order shown alone) and take the expansion a request left.
    if (!self || m_listGeneration != generation)
        co_return;
    const rules::ListFilters filters = listFilters();
    engine::Rows kept;
    for (const engine::Row &row : read.rows) {
        if (rules::passesListFilters(row, filters))
            kept << row;
    }
    const OrderList drawn = entriesOf(kept, read.corrections, read.work);
    for (const std::shared_ptr<OrderEntry> &entry : drawn)
        m_viewState.refreshForFilterPass(*entry, noteEdits);
    const ListKey key{clientId, query, range, filters};
    if (pageLoad && isCurrent(pageLoad->requestId))
        m_isLoading = false;
    showDrawnOrders(drawn, key);
    const std::function<bool(const engine::Row &)> passes = [filters](const engine::Row &row) {
        return rules::passesListFilters(row, filters);
    };
    const engine::Rows listed = co_await m_orderQueries.searchOrderTotals(clientId, query, range, passes);
    if (!self || m_listGeneration != generation)
        co_return;
    const OrderList list = withSummaries(listed, drawn);
    double total = 0.0;
    for (const std::shared_ptr<OrderEntry> &order : list)
        total += rules::orderTotalCost(order->row);
    setDisplayed(list, total, key);
    expandPendingOrderIfNeeded();
}

QCoro::Task<> OrdersCardScreenState::displaySearchResults(QString text)
{
    return runSearch(std::move(text));
}

QCoro::Task<> OrdersCardScreenState::runSearch(QString text)
{
    if (!m_selectedClientId || text.isEmpty()) {
        co_await runFilterOrders();
        co_return;
    }
    QPointer<OrdersCardScreenState> self(this);
    setLoading(true);
    const qint64 clientId = *m_selectedClientId;
    const int generation = m_listGeneration;
    const std::optional<OrderQueries::DateRange> range = queryRange();
    bool failed = false;
    try {
        const engine::Rows found = co_await m_orderQueries.searchOrders(clientId, text, range);
        if (!self)
            co_return;
        const engine::Rows rows = m_showArchivedOrders ? found : withoutArchived(found);
        const QList<qint64> ids = idsOf(rows);
        const OrderQueries::SessionsByOrder work = co_await m_orderQueries.getWorkSessionsForOrders(ids);
        if (!self)
            co_return;
        const OrderQueries::SessionsByOrder corrections = co_await m_orderQueries.getCorrectionSessionsForOrders(ids);
        if (!self)
            co_return;
        if (m_listGeneration != generation) {
            m_isLoading = false;
            emit listChanged();
            co_return;
        }
        const OrderList entries = entriesOf(rows, corrections, work);
        double total = 0.0;
        for (const std::shared_ptr<OrderEntry> &entry : entries) {
            total += rules::orderTotalCost(entry->row);
            m_viewState.createMissingForSearch(*entry);
        }
        m_isLoading = false;
        setDisplayed(entries, total);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] search failed:" << error.what();
        failed = true;
    }
    if (failed && self)
        setLoading(false);
}

void OrdersCardScreenState::searchFieldChanged(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    // The field's listener runs before its own handler has stored the text: this pass uses the text before.
    runDetached(filterOrders());
    m_searchQuery = text;
    m_searchDebounce = m_timers.startPeriodic(std::chrono::milliseconds(kSearchDebounceMs), [this, text] {
        m_searchDebounce.reset();
        runDetached(displaySearchResults(text));
    });
}

void OrdersCardScreenState::clearSearchController()
{
    // A search still waiting for its pause belongs to the text that goes: it must not come back afterwards.
    m_searchDebounce.reset();
    if (m_searchText.isEmpty())
        return;
    m_searchText.clear();
    emit searchTextReset(m_searchText);
    runDetached(filterOrders());
}

// ---- clients ----

QCoro::Task<> OrdersCardScreenState::loadClients()
{
    QPointer<OrdersCardScreenState> self(this);
    const engine::Rows rows = co_await m_clientStore.getClients();
    if (!self)
        co_return;
    takeClients(rows);
}

void OrdersCardScreenState::takeClients(const engine::Rows &rows)
{
    m_clients = rows;
    QSet<qint64> visible;
    for (const engine::Row &row : rows)
        visible.insert(row.value(client_columns::kId).toLongLong());
    for (auto it = m_ratings.begin(); it != m_ratings.end();) {
        if (visible.contains(it.key())) {
            ++it;
        } else {
            m_failedRatings.remove(it.key());
            it = m_ratings.erase(it);
        }
    }
    if (!m_clients.isEmpty() && !m_selectedClientId)
        m_selectedClientId = m_clients.first().value(client_columns::kId).toLongLong();
    emit changed();
}

QCoro::Task<> OrdersCardScreenState::loadSelectedClientId()
{
    m_selectedClientId = chosenClient(m_clients, m_preferences.getInt(keys::kSelectedClientId));
    emit changed();
    co_return;
}

void OrdersCardScreenState::saveSelectedClientId(std::optional<qint64> clientId)
{
    if (clientId)
        m_preferences.setInt(keys::kSelectedClientId, int(*clientId));
    else
        m_preferences.remove(keys::kSelectedClientId);
}

void OrdersCardScreenState::chooseClient(std::optional<qint64> clientId)
{
    onClientChanged(clientId);
    clearSearchController();
    runDetached(filterOrders());
}

void OrdersCardScreenState::onClientChanged(std::optional<qint64> clientId)
{
    ++m_loadRequestId;
    ++m_listGeneration;
    m_isLoading = false;
    m_hasMore = true;
    clearImageCaches();
    m_singleOrderMode = false;
    m_singleOrderClientId.reset();
    m_singleOrderNumber.reset();
    m_selectedClientId = clientId;
    m_searchQuery.clear();
    clearSearchController();
    emptyLists();
    m_showOnlyOpen = false;
    m_showOnlyClosed = false;
    m_onlyNotInStatement = false;
    emit changed();
    emit listChanged();
    runDetached(updateDateRangeBasedOnState());
    saveSelectedClientId(clientId);
    resetViewKey();
    runDetached(loadOrders());
}

std::optional<double> OrdersCardScreenState::clientRating(qint64 clientId)
{
    const auto found = m_ratings.constFind(clientId);
    if (found != m_ratings.constEnd())
        return *found;
    m_ratings.insert(clientId, std::nullopt);
    runDetached(lookUpRating(clientId));
    return std::nullopt;
}

void OrdersCardScreenState::refreshClientAverageRating(qint64 clientId)
{
    m_failedRatings.remove(clientId);
    m_ratings.insert(clientId, std::nullopt);
    runDetached(lookUpRating(clientId));
    emit ratingChanged(clientId);
}

QCoro::Task<> OrdersCardScreenState::lookUpRating(qint64 clientId)
{
    QPointer<OrdersCardScreenState> self(this);
    std::optional<double> rating;
    try {
        rating = co_await m_clientStore.getClientAverageRating(clientId);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] rating of client" << clientId << "failed:" << error.what();
    }
    if (!self || !m_ratings.contains(clientId))
        co_return;
    m_ratings.insert(clientId, rating);
    if (!rating)
        m_failedRatings.insert(clientId);
    emit ratingChanged(clientId);
}

// ---- dates and the date range ----

QCoro::Task<> OrdersCardScreenState::initializeDates()
{
    QPointer<OrdersCardScreenState> self(this);
    QDateTime oldest;
    try {
        oldest = co_await m_orderQueries.getOldestOrderDate();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] oldest order date failed:" << error.what();
        co_return;
    }
    if (!self)
        co_return;
    takeOldestDate(oldest);
}

void OrdersCardScreenState::takeOldestDate(const QDateTime &oldest)
{
    const QDateTime current = now();
    m_oldestOrderDate = QDateTime(oldest.date(), QTime(0, 0));
    m_sliderMin = m_oldestOrderDate.toMSecsSinceEpoch();
    m_sliderMax = current.toMSecsSinceEpoch();
    m_dateRange = Range{m_oldestOrderDate, current};
    emit changed();
}

QCoro::Task<> OrdersCardScreenState::updateDateRangeBasedOnState()
{
    return runUpdateDateRange();
}

QCoro::Task<> OrdersCardScreenState::runUpdateDateRange()
{
    if (m_isUpdatingDateRange)
        co_return;
    m_isUpdatingDateRange = true;
    QPointer<OrdersCardScreenState> self(this);
    const QDateTime current = now();
    const Range range = switchedRange(m_isCurrentMonthSelected, m_isPreviousMonthSelected, m_oldestOrderDate, current);
    if (!m_isCurrentMonthSelected && !m_isPreviousMonthSelected)
        m_latestDate = current;
    m_dateRange = range;
    m_sliderMin = range.start.toMSecsSinceEpoch();
    m_sliderMax = range.end.toMSecsSinceEpoch();
    co_await reloadFromTop();
    if (self)
        m_isUpdatingDateRange = false;
}

void OrdersCardScreenState::resetDateRange()
{
    m_latestDate = now();
    m_dateRange = Range{m_oldestOrderDate, m_latestDate};
    m_sliderMin = m_oldestOrderDate.toMSecsSinceEpoch();
    m_sliderMax = m_latestDate.toMSecsSinceEpoch();
    emit changed();
}

// ---- switches and the slider ----

void OrdersCardScreenState::setCurrentMonthSelected(bool on)
{
    applyMonthSwitch(true, on);
}

void OrdersCardScreenState::setPreviousMonthSelected(bool on)
{
    applyMonthSwitch(false, on);
}

void OrdersCardScreenState::applyMonthSwitch(bool current, bool on)
{
    qInfo().noquote() << (current ? "[OrdersScreen] This month:" : "[OrdersScreen] Last month:") << on;
    (current ? m_isCurrentMonthSelected : m_isPreviousMonthSelected) = on;
    if (on)
        (current ? m_isPreviousMonthSelected : m_isCurrentMonthSelected) = false;
    emit changed();
    const QString &switched = current ? keys::kIsCurrentMonthSelected : keys::kIsPreviousMonthSelected;
    const QString &other = current ? keys::kIsPreviousMonthSelected : keys::kIsCurrentMonthSelected;
    m_preferences.setBools({{switched, on}, {other, false}});
    if (on) {
        m_dateRange = current ? rules::currentMonth(now()) : rules::previousMonth(now());
        m_sliderMin = m_dateRange->start.toMSecsSinceEpoch();
        m_sliderMax = m_dateRange->end.toMSecsSinceEpoch();
        emit changed();
    } else {
        resetDateRange();
    }
    runDetached(loadOrders());
    runDetached(filterOrders());
}

void OrdersCardScreenState::setShowOnlyOpen(bool on)
{
    m_showOnlyOpen = on;
    if (on)
        m_showOnlyClosed = false;
    emit changed();
    runDetached(loadOrders());
    runDetached(filterOrders());
}

void OrdersCardScreenState::setShowOnlyClosed(bool on)
{
    m_showOnlyClosed = on;
    if (on)
        m_showOnlyOpen = false;
    emit changed();
    runDetached(loadOrders());
    runDetached(filterOrders());
}

void OrdersCardScreenState::setShowArchivedOrders(bool on)
{
    m_showArchivedOrders = on;
    emit changed();
    m_preferences.setBool(keys::kShowArchivedOrders, on);
    runDetached(loadOrders());
    runDetached(filterOrders());
}

void OrdersCardScreenState::applySliderRange(qint64 lowMs, qint64 highMs)
{
    m_dateRange = Range{QDateTime::fromMSecsSinceEpoch(lowMs), QDateTime::fromMSecsSinceEpoch(highMs)};
    emit changed();
    runDetached(loadOrders());
    runDetached(filterOrders());
}

// ---- expansion, navigation and the single order ----

void OrdersCardScreenState::expandPendingOrderIfNeeded()
{
    if (!m_pendingExpand || m_filteredOrders.isEmpty())
        return;
    std::shared_ptr<OrderEntry> target = m_filteredOrders.first();
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders)) {
        if (m_pendingOrderNumber && order->row.value(o::kNumber).toInt() == *m_pendingOrderNumber &&
            !order->row.value(o::kNumber).isNull()) {
            target = order;
            break;
        }
    }
    if (!target->hasId())
        return;
    // The others fold; an order without an expanded flag yet gets one folded when it is first drawn.
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders)) {
        if (!order->hasId())
            continue;
        if (order->id() == target->id())
            m_viewState.expandedFlag(order->id()).setValue(true);
        else if (OrderViewState::Entry *entry = m_viewState.entry(order->id()); entry && entry->expanded)
            entry->expanded->setValue(false);
    }
    m_pendingExpand = false;
    m_pendingOrderNumber.reset();
    emit listChanged();
}

void OrdersCardScreenState::handleOrderNavigationRequest()
{
    if (!m_navigationNotifier || !m_navigationNotifier->pendingRequest())
        return;
    const OrderNavigationRequest request = *m_navigationNotifier->pendingRequest();
    m_pendingExpand = false;
    m_pendingOrderNumber.reset();
    ++m_loadRequestId;
    ++m_listGeneration;
    m_isLoading = false;
    clearImageCaches();
    m_selectedClientId = request.clientId;
    m_searchQuery.clear();
    clearSearchController();
    m_showOnlyOpen = false;
    m_showOnlyClosed = false;
    emptyLists();
    if (request.showInList) {
        m_singleOrderMode = false;
        m_singleOrderClientId.reset();
        m_singleOrderNumber.reset();
        m_onlyNotInStatement = request.onlyNotInStatement;
        m_hasMore = true;
        m_pendingExpand = true;
        m_pendingOrderNumber = request.orderNumber;
    } else {
        m_singleOrderMode = true;
        m_singleOrderClientId = request.clientId;
        m_singleOrderNumber = request.orderNumber;
        m_onlyNotInStatement = false;
        m_hasMore = false;
    }
    emit changed();
    emit listChanged();
    saveSelectedClientId(request.clientId);
    resetViewKey();
    if (request.showInList)
        runDetached(loadOrders());
    else
        runDetached(loadSingleOrder(request.clientId, request.orderNumber));
    m_navigationNotifier->clearRequest();
}

QCoro::Task<> OrdersCardScreenState::loadSingleOrder(qint64 clientId, int orderNumber)
{
    return runSingleOrder(clientId, orderNumber);
}

QCoro::Task<> OrdersCardScreenState::runSingleOrder(qint64 clientId, int orderNumber)
{
    QPointer<OrdersCardScreenState> self(this);
    setLoading(true);
    bool failed = false;
    try {
        const engine::Rows rows = co_await m_orderQueries.getOrderByClientAndNumber(clientId, orderNumber);
        if (!self)
            co_return;
        if (rows.isEmpty()) {
            emptyLists();
            m_isLoading = false;
            emit listChanged();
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
        const OrderList entries = entriesOf(first, correctionsById, workById);
        initializeOrderStateNotifiers(entries.first());
        m_orders = entries;
        m_isLoading = false;
        setDisplayed(entries, rules::orderTotalCost(entries.first()->row));
        m_viewState.expandedFlag(id).setValue(true);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrdersScreen] single order load failed:" << error.what();
        failed = true;
    }
    if (failed && self)
        setLoading(false);
}

void OrdersCardScreenState::exitSingleOrderMode()
{
    if (m_singleOrderClientId && m_singleOrderNumber && !m_orders.isEmpty()) {
        if (OrderViewState::Entry *entry = m_viewState.entry(m_orders.first()->id()); entry && entry->expanded)
            entry->expanded->setValue(false);
    }
    leaveSingleOrderMode();
    emptyLists();
    m_hasMore = true;
    emit changed();
    emit listChanged();
    resetViewKey();
    runDetached(loadOrders());
}

void OrdersCardScreenState::leaveSingleOrderMode()
{
    m_singleOrderMode = false;
    m_singleOrderClientId.reset();
    m_singleOrderNumber.reset();
    ++m_listGeneration;
}

QCoro::Task<> OrdersCardScreenState::updateChipList(qint64 orderId)
{
    QPointer<OrdersCardScreenState> self(this);
    const engine::Rows corrections = co_await m_orderQueries.getCorrectionSessions(orderId);
    const engine::Rows work = co_await m_orderQueries.getWorkSessions(orderId);
    if (!self)
        co_return;
    if (OrderViewState::Entry *entry = m_viewState.entry(orderId)) {
        if (entry->correctionSessions)
            entry->correctionSessions->setValue(corrections);
        if (entry->workSessions)
            entry->workSessions->setValue(work);
    }
    updateCorrectionCount(orderId, int(corrections.size()));
}

void OrdersCardScreenState::updateCorrectionCount(qint64 orderId, int count)
{
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders)) {
        if (order->id() != orderId)
            continue;
        order->row.insert(o::kRevisionSessionCount, count);
        if (OrderViewState::Entry *entry = m_viewState.entry(orderId); entry && entry->correctionCount)
            entry->correctionCount->setValue(count);
        return;
    }
}

QCoro::Task<> OrdersCardScreenState::reloadAfterTotalChange()
{
    if (m_singleOrderMode && m_singleOrderClientId && m_singleOrderNumber)
        co_await runSingleOrder(*m_singleOrderClientId, *m_singleOrderNumber);
    else
        co_await runFilterOrders();
}

void OrdersCardScreenState::synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value)
{
    for (OrderList *list : {&m_orders, &m_filteredOrders}) {
        const auto found =
            std::find_if(list->cbegin(), list->cend(),
                         [orderId](const std::shared_ptr<OrderEntry> &order) { return order->id() == orderId; });
        if (found != list->cend())
            (*found)->row.insert(column, value);
    }
    emit orderChanged(orderId);
}

void OrdersCardScreenState::synchronizeOrderDescription(qint64 orderId, const QString &text)
{
    synchronizeOrderField(orderId, o::kDescription, text);
}

void OrdersCardScreenState::removeOrder(qint64 orderId)
{
    const auto sameId = [orderId](const std::shared_ptr<OrderEntry> &order) { return order->id() == orderId; };
    m_orders.removeIf(sameId);
    if (m_filteredOrders.removeIf(sameId) == 0)
        return;
    recalculateTotalDisplayedCost();
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

QCoro::Task<> OrdersCardScreenState::refreshOrdersAfterDuplication(int newNumber)
{
    m_searchDebounce.reset();
    if (!m_isCurrentMonthSelected && !m_isPreviousMonthSelected)
        resetDateRange();
    // The paged load does not run while one order is shown alone: the list would stay empty.
    if (m_singleOrderMode)
        leaveSingleOrderMode();
    ++m_loadRequestId;
    m_isLoading = false;
    clearImageCaches();
    m_pendingExpand = true;
    m_pendingOrderNumber = newNumber;
    co_await reloadFromTop();
}

QCoro::Task<> OrdersCardScreenState::reloadFromTop()
{
    m_searchQuery.clear();
    clearSearchController();
    emptyLists();
    m_hasMore = true;
    emit changed();
    emit listChanged();
    emit jumpToTop();
    co_await runLoadOrders(false);
}

void OrdersCardScreenState::resetViewKey()
{
    ++m_viewKey;
    emit viewKeyChanged();
}

void OrdersCardScreenState::clearImageCaches()
{
    m_imageCache.clear();
}

// ---- scrolling ----

void OrdersCardScreenState::scrollPositionChanged(double position, double maxExtent)
{
    if (m_singleOrderMode) {
        if (m_showScrollToTop) {
            m_showScrollToTop = false;
            emit changed();
        }
        return;
    }
    const bool show = rules::showsScrollToTop(position);
    if (show != m_showScrollToTop) {
        m_showScrollToTop = show;
        emit changed();
    }
    if (m_isScrollingToTop)
        return;
    if (rules::shouldLoadMore(position, maxExtent, m_isLoading, m_hasMore))
        runDetached(loadOrders(true));
}

void OrdersCardScreenState::setScrollingToTop(bool running, bool far)
{
    if (running == m_isScrollingToTop && far == m_isFarScrollToTop)
        return;
    m_isScrollingToTop = running;
    m_isFarScrollToTop = far;
    emit changed();
}

} // namespace quorvel::app
