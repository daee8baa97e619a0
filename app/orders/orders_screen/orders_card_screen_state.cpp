#include "app/orders/orders_screen/orders_card_screen_state.h"

#include "app/core/detached_task.h"
#include "app/data/stores/order_columns.h"
#include "app/orders/order_navigation_notifier.h"
#include "engine/time/clock.h"

#include <QDebug>

namespace quorvel::app {

namespace {

QDateTime now()
{
    return engine::Clock::instance().now();
}

} // namespace

OrdersCardScreenState::OrdersCardScreenState(OrderQueries &orders, ClientStore &clients,
                                             engine::Preferences &preferences, OrderNavigationNotifier *navigation,
                                             engine::TimerSource &timers, QObject *parent)
    : QObject(parent), m_orderQueries(orders), m_navigationNotifier(navigation), m_clients(clients, preferences),
      m_filters(preferences, now()), m_search(timers), m_list(m_viewState),
      m_loader(orders, {m_clients, m_filters, m_search, m_singleOrder, m_expansion, m_list, m_viewState})
{
    connect(&m_clients, &OrdersClientChoice::ratingChanged, this, &OrdersCardScreenState::ratingChanged);
    connect(&m_list, &OrdersPagedList::listChanged, this, &OrdersCardScreenState::listChanged);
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
        m_filters.loadStoredSwitches();
        emit changed();
        // The oldest date, the clients and the first page are read in one go; each is then taken in, in that order, as
        // its own read would be.
        const OrderQueries::OpeningPlan plan = m_loader.openingPlan(!m_isUpdatingDateRange);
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
        if (m_clients.selectedClientId()) {
            co_await m_loader.loadOrders(false, OrdersListLoader::readAhead(std::move(opening)));
        }
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (failure.isNull() || !self)
        co_return;
    qWarning().noquote() << "[OrdersScreen] loading failed:" << failure;
    emit loadFailed(failure);
}

void OrdersCardScreenState::attachNavigation()
{
    if (!m_navigationNotifier)
        return;
    connect(m_navigationNotifier, &OrderNavigationNotifier::changed, this,
            &OrdersCardScreenState::handleOrderNavigationRequest, Qt::UniqueConnection);
    handleOrderNavigationRequest();
}

// ---- the reads ----

QCoro::Task<> OrdersCardScreenState::loadOrders(bool loadMore)
{
    return m_loader.loadOrders(loadMore);
}

QCoro::Task<> OrdersCardScreenState::filterOrders()
{
    return m_loader.filterOrders();
}

QCoro::Task<> OrdersCardScreenState::displaySearchResults(QString text)
{
    return m_loader.search(std::move(text));
}

QCoro::Task<> OrdersCardScreenState::loadSingleOrder(qint64 clientId, int orderNumber)
{
    return m_loader.loadSingleOrder(clientId, orderNumber);
}

QCoro::Task<engine::Rows> OrdersCardScreenState::displayedRows()
{
    return m_loader.displayedRows();
}

// ---- the search ----

void OrdersCardScreenState::searchFieldChanged(const QString &text)
{
    if (!m_search.takeText(text))
        return;
    // The field's listener runs before its own handler has stored the text: this pass uses the text before.
    runDetached(filterOrders());
    m_search.setQuery(text);
    m_search.startPause([this, text] { runDetached(displaySearchResults(text)); });
}

void OrdersCardScreenState::clearSearchController()
{
    // A search still waiting for its pause belongs to the text that goes: it must not come back afterwards.
    m_search.stopPause();
    if (!m_search.clearText())
        return;
    emit searchTextReset(m_search.text());
    runDetached(filterOrders());
}

// ---- clients ----

QCoro::Task<> OrdersCardScreenState::loadClients()
{
    QPointer<OrdersCardScreenState> self(this);
    const engine::Rows rows = co_await m_clients.readClients();
    if (!self)
        co_return;
    takeClients(rows);
}

void OrdersCardScreenState::takeClients(const engine::Rows &rows)
{
    m_clients.takeClients(rows);
    emit changed();
}

QCoro::Task<> OrdersCardScreenState::loadSelectedClientId()
{
    m_clients.chooseStoredClient();
    emit changed();
    co_return;
}

void OrdersCardScreenState::chooseClient(std::optional<qint64> clientId)
{
    onClientChanged(clientId);
    clearSearchController();
    runDetached(filterOrders());
}

void OrdersCardScreenState::onClientChanged(std::optional<qint64> clientId)
{
    m_loader.dropRunningLoads();
    m_loader.startNewGeneration();
    m_list.setLoadingFlag(false);
    m_list.setHasMore(true);
    clearImageCaches();
    m_singleOrder.leave();
    m_clients.select(clientId);
    m_search.clearQuery();
    clearSearchController();
    m_list.emptyLists();
    m_filters.clearListSwitches();
    emit changed();
    emit listChanged();
    runDetached(updateDateRangeBasedOnState());
    m_clients.storeClientId(clientId);
    resetViewKey();
    runDetached(loadOrders());
}

std::optional<double> OrdersCardScreenState::clientRating(qint64 clientId)
{
    return m_clients.clientRating(clientId);
}

void OrdersCardScreenState::refreshClientAverageRating(qint64 clientId)
{
    m_clients.refreshClientAverageRating(clientId);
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
    m_filters.takeOldestDate(oldest, now());
    emit changed();
}

QCoro::Task<> OrdersCardScreenState::updateDateRangeBasedOnState()
{
    if (m_isUpdatingDateRange)
        co_return;
    m_isUpdatingDateRange = true;
    QPointer<OrdersCardScreenState> self(this);
    m_filters.followSwitches(now());
    co_await reloadFromTop();
    if (self)
        m_isUpdatingDateRange = false;
}

void OrdersCardScreenState::resetDateRange()
{
    m_filters.resetRange(now());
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
    m_filters.switchMonth(current, on);
    emit changed();
    m_filters.storeMonthSwitches(current, on);
    if (on) {
        m_filters.showMonth(current, now());
        emit changed();
    } else {
        resetDateRange();
    }
    reloadForSwitches();
}

void OrdersCardScreenState::setShowOnlyOpen(bool on)
{
    m_filters.setOnlyOpen(on);
    emit changed();
    reloadForSwitches();
}

void OrdersCardScreenState::setShowOnlyClosed(bool on)
{
    m_filters.setOnlyClosed(on);
    emit changed();
    reloadForSwitches();
}

void OrdersCardScreenState::setShowArchivedOrders(bool on)
{
    m_filters.setShowArchived(on);
    emit changed();
    m_filters.storeShowArchived();
    reloadForSwitches();
}

void OrdersCardScreenState::applySliderRange(qint64 lowMs, qint64 highMs)
{
    m_filters.setRange(Range{QDateTime::fromMSecsSinceEpoch(lowMs), QDateTime::fromMSecsSinceEpoch(highMs)});
    emit changed();
    reloadForSwitches();
}

void OrdersCardScreenState::reloadForSwitches()
{
    runDetached(loadOrders());
    runDetached(filterOrders());
}

// ---- expansion, navigation and the single order ----

void OrdersCardScreenState::expandPendingOrderIfNeeded()
{
    m_list.expandPending(m_expansion);
}

void OrdersCardScreenState::handleOrderNavigationRequest()
{
    if (!m_navigationNotifier || !m_navigationNotifier->pendingRequest())
        return;
    const OrderNavigationRequest request = *m_navigationNotifier->pendingRequest();
    m_expansion.clear();
    m_loader.dropRunningLoads();
    m_loader.startNewGeneration();
    m_list.setLoadingFlag(false);
    clearImageCaches();
    m_clients.select(request.clientId);
    m_search.clearQuery();
    clearSearchController();
    m_filters.setOnlyOpen(false);
    m_filters.setOnlyClosed(false);
    m_list.emptyLists();
    if (request.showInList) {
        m_singleOrder.leave();
        m_filters.setOnlyNotInStatement(request.onlyNotInStatement);
        m_list.setHasMore(true);
        m_expansion.request(request.orderNumber);
    } else {
        m_singleOrder.enter(request.clientId, request.orderNumber);
        m_filters.setOnlyNotInStatement(false);
        m_list.setHasMore(false);
    }
    emit changed();
    emit listChanged();
    m_clients.storeClientId(request.clientId);
    resetViewKey();
    if (request.showInList)
        runDetached(loadOrders());
    else
        runDetached(loadSingleOrder(request.clientId, request.orderNumber));
    m_navigationNotifier->clearRequest();
}

void OrdersCardScreenState::exitSingleOrderMode()
{
    if (m_singleOrder.isOn() && !m_list.orders().isEmpty()) {
        if (OrderViewState::Entry *entry = m_viewState.entry(m_list.orders().first()->id()); entry && entry->expanded)
            entry->expanded->setValue(false);
    }
    leaveSingleOrderMode();
    m_list.emptyLists();
    m_list.setHasMore(true);
    emit changed();
    emit listChanged();
    resetViewKey();
    runDetached(loadOrders());
}

void OrdersCardScreenState::leaveSingleOrderMode()
{
    m_singleOrder.leave();
    m_loader.startNewGeneration();
}

// ---- an order's sessions, fields and removal ----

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
    m_list.updateCorrectionCount(orderId, count);
}

QCoro::Task<> OrdersCardScreenState::reloadAfterTotalChange()
{
    const std::optional<SingleOrderMode::Order> single = m_singleOrder.order();
    if (single)
        co_await m_loader.loadSingleOrder(single->clientId, single->number);
    else
        co_await m_loader.filterOrders();
}

void OrdersCardScreenState::synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value)
{
    m_list.synchronizeOrderField(orderId, column, value);
    emit orderChanged(orderId);
}

void OrdersCardScreenState::synchronizeOrdersField(const QList<qint64> &orderIds, const QString &column,
                                                   const QVariant &value)
{
    m_list.synchronizeOrdersField(QSet<qint64>(orderIds.cbegin(), orderIds.cend()), column, value);
    for (const qint64 id : orderIds)
        emit orderChanged(id);
}

void OrdersCardScreenState::synchronizeOrderDescription(qint64 orderId, const QString &text)
{
    synchronizeOrderField(orderId, order_columns::kDescription, text);
}

void OrdersCardScreenState::removeOrder(qint64 orderId)
{
    m_list.removeOrder(orderId);
}

// ---- reloads ----

QCoro::Task<> OrdersCardScreenState::refreshOrdersAfterDuplication(int newNumber)
{
    m_search.stopPause();
    if (!m_filters.isMonthSelected())
        resetDateRange();
    // The paged load does not run while one order is shown alone: the list would stay empty.
    if (m_singleOrder.isOn())
        leaveSingleOrderMode();
    m_loader.dropRunningLoads();
    m_list.setLoadingFlag(false);
    clearImageCaches();
    m_expansion.request(newNumber);
    co_await reloadFromTop();
}

QCoro::Task<> OrdersCardScreenState::reloadFromTop()
{
    m_search.clearQuery();
    clearSearchController();
    m_list.emptyLists();
    m_list.setHasMore(true);
    emit changed();
    emit listChanged();
    emit jumpToTop();
    co_await m_loader.loadOrders(false);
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
    const bool single = m_singleOrder.isOn();
    if (m_scroll.followPosition(position, single))
        emit changed();
    if (single || m_scroll.isScrollingToTop())
        return;
    if (orders_screen_rules::shouldLoadMore(position, maxExtent, m_list.isLoading(), m_list.hasMore()))
        runDetached(loadOrders(true));
}

void OrdersCardScreenState::setScrollingToTop(bool running, bool far)
{
    if (m_scroll.setScrollingToTop(running, far))
        emit changed();
}

} // namespace quorvel::app
