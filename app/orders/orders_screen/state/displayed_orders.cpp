#include "app/orders/orders_screen/state/displayed_orders.h"

#include "app/data/stores/order_columns.h"
#include "app/orders/orders_screen/orders_screen_rules.h"

#include <cmath>

namespace quorvel::app {

namespace o = order_columns;

namespace {

// The columns of a summary's entry; every such entry shares them.
const QStringList &summaryNames()
{
    static const QStringList names{o::kId, o::kNumber, o::kTotalCost};
    return names;
}

bool holdsValue(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

} // namespace

DisplayedOrders::DisplayedOrders(const OrderList &whole)
{
    m_places.reserve(whole.size());
    for (const std::shared_ptr<OrderEntry> &order : whole)
        appendWhole(order);
}

const std::shared_ptr<OrderEntry> *DisplayedOrders::wholeAt(const Place &place)
{
    const Whole *whole = std::get_if<Whole>(&place);
    return whole ? &whole->entry : nullptr;
}

const DisplayedOrders::Summary *DisplayedOrders::summaryAt(const Place &place)
{
    return std::get_if<Summary>(&place);
}

DisplayedOrders::Whole DisplayedOrders::wholeOf(std::shared_ptr<OrderEntry> order)
{
    const qint64 id = order->hasId() ? order->id() : kNoId;
    const double total = orders_screen_rules::orderTotalCost(order->row);
    return Whole{std::move(order), id, total};
}

void DisplayedOrders::appendWhole(std::shared_ptr<OrderEntry> order)
{
    m_places.append(Place(wholeOf(std::move(order))));
}

void DisplayedOrders::placeWhole(qsizetype place, std::shared_ptr<OrderEntry> order)
{
    m_places[place] = Place(wholeOf(std::move(order)));
}

void DisplayedOrders::appendSummary(const OrderQueries::OrderTotal &summary)
{
    m_places.append(Place(Summary{summary.id, summary.number.value_or(kNoNumber),
                                  summary.total.value_or(std::numeric_limits<double>::quiet_NaN())}));
}

const std::shared_ptr<OrderEntry> &DisplayedOrders::whole(qsizetype place) const
{
    static const std::shared_ptr<OrderEntry> none;
    const std::shared_ptr<OrderEntry> *whole = wholeAt(m_places.at(place));
    return whole ? *whole : none;
}

bool DisplayedOrders::isSummary(qsizetype place) const
{
    const std::shared_ptr<OrderEntry> *whole = wholeAt(m_places.at(place));
    return !whole || (*whole)->isSummary();
}

bool DisplayedOrders::hasId(qsizetype place) const
{
    const Whole *whole = std::get_if<Whole>(&m_places.at(place));
    return !whole || whole->id != kNoId;
}

qint64 DisplayedOrders::id(qsizetype place) const
{
    const Place &at = m_places.at(place);
    if (const Whole *whole = std::get_if<Whole>(&at))
        return whole->id == kNoId ? 0 : whole->id;
    return summaryAt(at)->id;
}

QVariant DisplayedOrders::number(qsizetype place) const
{
    const Place &at = m_places.at(place);
    if (const std::shared_ptr<OrderEntry> *whole = wholeAt(at))
        return (*whole)->row.value(o::kNumber);
    const qint64 number = summaryAt(at)->number;
    return number == kNoNumber ? QVariant() : QVariant::fromValue(number);
}

double DisplayedOrders::rowTotal(qsizetype place) const
{
    const Place &at = m_places.at(place);
    if (const Whole *whole = std::get_if<Whole>(&at))
        return whole->total;
    const double total = summaryAt(at)->total;
    return std::isnan(total) ? 0.0 : total;
}

double DisplayedOrders::displayedTotal(qsizetype place) const
{
    const std::shared_ptr<OrderEntry> *whole = wholeAt(m_places.at(place));
    return whole && (*whole)->totalCost ? (*whole)->totalCost->value() : rowTotal(place);
}

OrderList DisplayedOrders::wholeOrders() const
{
    OrderList orders;
    for (const Place &place : m_places) {
        if (const std::shared_ptr<OrderEntry> *whole = wholeAt(place); whole && !(*whole)->isSummary())
            orders << *whole;
    }
    return orders;
}

QList<qint64> DisplayedOrders::ids() const
{
    QList<qint64> ids;
    ids.reserve(m_places.size());
    for (qsizetype place = 0; place < m_places.size(); ++place) {
        if (hasId(place))
            ids << id(place);
    }
    return ids;
}

OrderList DisplayedOrders::entries() const
{
    OrderList entries;
    entries.reserve(m_places.size());
    for (qsizetype place = 0; place < m_places.size(); ++place) {
        if (const std::shared_ptr<OrderEntry> *whole = wholeAt(m_places.at(place))) {
            entries << *whole;
            continue;
        }
        const double total = summaryAt(m_places.at(place))->total;
        auto entry = std::make_shared<OrderEntry>();
        entry->row = engine::Row(summaryNames(), QVariantList{QVariant::fromValue(id(place)), number(place),
                                                              std::isnan(total) ? QVariant() : QVariant(total)});
        entries << entry;
    }
    return entries;
}

void DisplayedOrders::setColumn(qint64 orderId, const QString &column, const QVariant &value)
{
    setColumn(QSet<qint64>{orderId}, column, value);
}

void DisplayedOrders::setColumn(const QSet<qint64> &orderIds, const QString &column, const QVariant &value)
{
    QSet<qint64> left = orderIds;
    for (qsizetype place = 0; place < m_places.size() && !left.isEmpty(); ++place) {
        if (!hasId(place) || !left.remove(id(place)))
            continue;
        if (Whole *whole = std::get_if<Whole>(&m_places[place])) {
            whole->entry->row.insert(column, value);
            whole->total = orders_screen_rules::orderTotalCost(whole->entry->row);
        } else {
            Summary &summary = std::get<Summary>(m_places[place]);
            if (column == o::kNumber)
                summary.number = holdsValue(value) ? value.toLongLong() : kNoNumber;
            else if (column == o::kTotalCost)
                summary.total = holdsValue(value) ? value.toDouble() : std::numeric_limits<double>::quiet_NaN();
        }
    }
}

qsizetype DisplayedOrders::removeId(qint64 orderId)
{
    return m_places.removeIf([orderId](const Place &place) {
        const std::shared_ptr<OrderEntry> *whole = wholeAt(place);
        return whole ? (*whole)->hasId() && (*whole)->id() == orderId : summaryAt(place)->id == orderId;
    });
}

} // namespace quorvel::app
