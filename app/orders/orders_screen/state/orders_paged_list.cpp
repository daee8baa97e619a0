#include "app/orders/orders_screen/state/orders_paged_list.h"

#include "app/data/stores/order_columns.h"
#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/state/pending_expansion.h"

#include <QHash>

#include <algorithm>

namespace quorvel::app {

namespace o = order_columns;
namespace rules = orders_screen_rules;

namespace {

const QString kCorrectionSessionsKey = QStringLiteral("correctionSessions");
const QString kWorkSessionsKey = QStringLiteral("workSessions");

// An order's total as the displayed list sums it: the observable total of an order held whole, the row's of a summary.
double displayedCost(const OrderEntry &order)
{
    return order.totalCost ? order.totalCost->value() : rules::orderTotalCost(order.row);
}

} // namespace

OrdersPagedList::OrdersPagedList(OrderViewState &viewState, QObject *parent) : QObject(parent), m_viewState(viewState)
{
}

int OrdersPagedList::displayedCount() const
{
    return m_listCounted ? int(m_filteredOrders.size()) : m_countShown;
}

OrderList OrdersPagedList::entriesOf(const engine::Rows &rows, const OrderQueries::SessionsByOrder &corrections,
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
                &OrdersPagedList::recalculateTotalDisplayedCost);
        entries << entry;
    }
    return entries;
}

OrderList OrdersPagedList::withSummaries(const engine::Rows &listed, const OrderList &drawn)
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

void OrdersPagedList::setDisplayed(OrderList orders, double total, std::optional<ListKey> key,
                                   std::optional<OrderQueries::WriteStamp> stamp)
{
    m_filteredOrders = std::move(orders);
    m_listCounted = true;
    m_countedStamp = key ? stamp : std::nullopt;
    m_countedKey = std::move(key);
    m_totalDisplayedCost.setValue(total);
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

void OrdersPagedList::showDrawnOrders(const OrderList &drawn, const ListKey &key)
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
    m_countedStamp.reset();
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

bool OrdersPagedList::isCountedAt(const ListKey &key, const OrderQueries::WriteStamp &stamp) const
{
    return m_listCounted && m_countedKey == key && m_countedStamp == stamp;
}

bool OrdersPagedList::showPageInCountedList(const OrderList &page)
{
    if (!m_listCounted || !m_countedKey)
        return false;
    QHash<qint64, std::shared_ptr<OrderEntry>> byId;
    for (const std::shared_ptr<OrderEntry> &order : page)
        byId.insert(order->id(), order);
    OrderList list;
    list.reserve(m_filteredOrders.size());
    qsizetype placed = 0;
    double total = 0.0;
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders)) {
        const std::shared_ptr<OrderEntry> whole = order->hasId() ? byId.value(order->id()) : nullptr;
        if (whole) {
            list << whole;
            ++placed;
        } else if (order->isSummary() && order->hasId() && m_viewState.isDrawable(order->id())) {
            return false;
        } else {
            list << order;
        }
        total += rules::orderTotalCost(list.last()->row);
    }
    if (placed != byId.size())
        return false;
    setDisplayed(std::move(list), total, m_countedKey, m_countedStamp);
    return true;
}

void OrdersPagedList::recalculateTotalDisplayedCost()
{
    // A list waiting for its count has no total yet: the last one stays.
    if (!m_listCounted)
        return;
    double total = 0.0;
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_filteredOrders))
        total += displayedCost(*order);
    m_totalDisplayedCost.setValue(total);
}

void OrdersPagedList::emptyLists()
{
    m_orders.clear();
    m_filteredOrders.clear();
    m_listCounted = true;
    m_countedKey.reset();
    m_countedStamp.reset();
    recalculateTotalDisplayedCost();
    m_currentPage = 0;
}

void OrdersPagedList::startOver()
{
    emptyLists();
    m_hasMore = true;
    emit listChanged();
}

void OrdersPagedList::initializeOrderStateNotifiers(const OrderList &orders)
{
    for (const std::shared_ptr<OrderEntry> &order : orders)
        m_viewState.initialize(*order);
    m_viewState.syncDropTargets(m_filteredOrders.isEmpty() ? orders : m_filteredOrders);
}

void OrdersPagedList::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit listChanged();
}

void OrdersPagedList::endLoading()
{
    m_isLoading = false;
    emit listChanged();
}

void OrdersPagedList::expandPending(PendingExpansion &expansion)
{
    if (expansion.expandIn(m_filteredOrders, m_viewState))
        emit listChanged();
}

void OrdersPagedList::synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value)
{
    for (OrderList *list : {&m_orders, &m_filteredOrders}) {
        const auto found =
            std::find_if(list->cbegin(), list->cend(),
                         [orderId](const std::shared_ptr<OrderEntry> &order) { return order->id() == orderId; });
        if (found != list->cend())
            (*found)->row.insert(column, value);
    }
}

void OrdersPagedList::updateCorrectionCount(qint64 orderId, int count)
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

void OrdersPagedList::removeOrder(qint64 orderId)
{
    const auto sameId = [orderId](const std::shared_ptr<OrderEntry> &order) { return order->id() == orderId; };
    m_orders.removeIf(sameId);
    if (m_filteredOrders.removeIf(sameId) == 0)
        return;
    recalculateTotalDisplayedCost();
    m_viewState.syncDropTargets(m_filteredOrders);
    emit listChanged();
}

} // namespace quorvel::app
