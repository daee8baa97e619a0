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

QHash<qint64, std::shared_ptr<OrderEntry>> byIdOf(const OrderList &orders)
{
    QHash<qint64, std::shared_ptr<OrderEntry>> byId;
    for (const std::shared_ptr<OrderEntry> &order : orders)
        byId.insert(order->id(), order);
    return byId;
}

} // namespace

OrdersPagedList::OrdersPagedList(OrderViewState &viewState, QObject *parent) : QObject(parent), m_viewState(viewState)
{
}

int OrdersPagedList::displayedCount() const
{
    return m_listCounted ? int(m_displayed.size()) : m_countShown;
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

DisplayedOrders OrdersPagedList::withSummaries(const QList<OrderQueries::OrderTotal> &listed, const OrderList &drawn)
{
    const QHash<qint64, std::shared_ptr<OrderEntry>> byId = byIdOf(drawn);
    DisplayedOrders list;
    list.reserve(listed.size());
    for (const OrderQueries::OrderTotal &order : listed) {
        if (std::shared_ptr<OrderEntry> whole = byId.value(order.id))
            list.appendWhole(std::move(whole));
        else
            list.appendSummary(order);
    }
    return list;
}

void OrdersPagedList::setDisplayed(DisplayedOrders orders, double total, std::optional<ListKey> key,
                                   std::optional<OrderQueries::WriteStamp> stamp)
{
    m_displayed = std::move(orders);
    m_listCounted = true;
    m_countedStamp = key ? stamp : std::nullopt;
    m_countedKey = std::move(key);
    m_totalDisplayedCost.setValue(total);
    m_viewState.syncDropTargets(m_displayed);
    emit listChanged();
}

void OrdersPagedList::setDisplayed(const OrderList &orders, double total, std::optional<ListKey> key,
                                   std::optional<OrderQueries::WriteStamp> stamp)
{
    setDisplayed(DisplayedOrders(orders), total, std::move(key), stamp);
}

void OrdersPagedList::showDrawnOrders(const OrderList &drawn, const ListKey &key)
{
    if (m_listCounted && m_countedKey == key) {
        const QHash<qint64, std::shared_ptr<OrderEntry>> byId = byIdOf(drawn);
        DisplayedOrders list;
        list.reserve(m_displayed.size());
        double total = 0.0;
        for (qsizetype place = 0; place < m_displayed.size(); ++place) {
            const std::shared_ptr<OrderEntry> whole =
                m_displayed.hasId(place) ? byId.value(m_displayed.id(place)) : nullptr;
            if (whole)
                list.appendWhole(whole);
            else
                list.appendFrom(m_displayed, place);
            total += list.rowTotal(list.size() - 1);
        }
        setDisplayed(std::move(list), total, key);
        return;
    }
    if (m_listCounted)
        m_countShown = int(m_displayed.size());
    m_displayed = DisplayedOrders(drawn);
    m_listCounted = false;
    m_countedKey.reset();
    m_countedStamp.reset();
    m_viewState.syncDropTargets(m_displayed);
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
    const QHash<qint64, std::shared_ptr<OrderEntry>> byId = byIdOf(page);
    // The page's places are found first: the list changes only once every one is found. The orders already held
    // stay where they are (a further page costs the same however many are drawn).
    QList<qsizetype> places;
    places.reserve(byId.size());
    for (qsizetype place = 0; place < m_displayed.size(); ++place) {
        if (!m_displayed.hasId(place))
            continue;
        const qint64 id = m_displayed.id(place);
        if (byId.contains(id))
            places << place;
        else if (m_displayed.isSummary(place) && m_viewState.isDrawable(id))
            return false;
    }
    if (places.size() != byId.size())
        return false;
    for (const qsizetype place : std::as_const(places))
        m_displayed.placeWhole(place, byId.value(m_displayed.id(place)));
    double total = 0.0;
    for (qsizetype place = 0; place < m_displayed.size(); ++place)
        total += m_displayed.rowTotal(place);
    // The list holds the same orders as before, the page's now whole: the drop targets stay as they were kept.
    m_totalDisplayedCost.setValue(total);
    emit listChanged();
    return true;
}

void OrdersPagedList::recalculateTotalDisplayedCost()
{
    // A list waiting for its count has no total yet: the last one stays.
    if (!m_listCounted)
        return;
    double total = 0.0;
    for (qsizetype place = 0; place < m_displayed.size(); ++place)
        total += m_displayed.displayedTotal(place);
    m_totalDisplayedCost.setValue(total);
}

void OrdersPagedList::emptyLists()
{
    m_orders.clear();
    m_displayed = DisplayedOrders();
    m_listCounted = true;
    m_countedKey.reset();
    m_countedStamp.reset();
    recalculateTotalDisplayedCost();
    m_currentPage = 0;
    m_nextStart.reset();
}

void OrdersPagedList::pageReadUpTo(const engine::Row &last)
{
    ++m_currentPage;
    m_nextStart = OrderQueries::PageStart{last.value(o::kOrderDate), last.value(o::kId).toLongLong()};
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
    // The flags of the orders read before were kept for the displayed list when it was set: only the page's new ones
    // are looked at.
    if (m_displayed.isEmpty())
        m_viewState.syncDropTargets(orders);
    else
        m_viewState.syncDropTargets(m_displayed, orders);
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
    if (expansion.expandIn(m_displayed, m_viewState))
        emit listChanged();
}

void OrdersPagedList::synchronizeOrderField(qint64 orderId, const QString &column, const QVariant &value)
{
    synchronizeOrdersField(QSet<qint64>{orderId}, column, value);
}

void OrdersPagedList::synchronizeOrdersField(const QSet<qint64> &orderIds, const QString &column, const QVariant &value)
{
    QSet<qint64> left = orderIds;
    for (const std::shared_ptr<OrderEntry> &order : std::as_const(m_orders)) {
        if (left.isEmpty())
            break;
        if (left.remove(order->id()))
            order->row.insert(column, value);
    }
    m_displayed.setColumn(orderIds, column, value);
}

void OrdersPagedList::updateCorrectionCount(qint64 orderId, int count)
{
    for (qsizetype place = 0; place < m_displayed.size(); ++place) {
        if (m_displayed.id(place) != orderId)
            continue;
        if (const std::shared_ptr<OrderEntry> &whole = m_displayed.whole(place))
            whole->row.insert(o::kRevisionSessionCount, count);
        if (OrderViewState::Entry *entry = m_viewState.entry(orderId); entry && entry->correctionCount)
            entry->correctionCount->setValue(count);
        return;
    }
}

void OrdersPagedList::removeOrder(qint64 orderId)
{
    m_orders.removeIf([orderId](const std::shared_ptr<OrderEntry> &order) { return order->id() == orderId; });
    if (m_displayed.removeId(orderId) == 0)
        return;
    recalculateTotalDisplayedCost();
    m_viewState.syncDropTargets(m_displayed);
    emit listChanged();
}

} // namespace quorvel::app
