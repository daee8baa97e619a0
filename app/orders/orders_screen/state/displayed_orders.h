#pragma once

#include "app/data/stores/order_queries.h"
#include "app/orders/orders_screen/order_entry.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVariant>

#include <limits>
#include <memory>
#include <variant>

namespace quorvel::app {

// The orders of a displayed list, in its order. Each place holds its order whole (an entry, as the screen draws it)
// or as a summary of its id, number and total alone: a few numbers in the list itself, so that a list of tens of
// thousands of orders costs no entry and no row per order. Anything that needs a summary's order whole reads it.
class DisplayedOrders {
public:
    DisplayedOrders() = default;
    // Every one of these orders held whole.
    explicit DisplayedOrders(const OrderList &whole);

    qsizetype size() const { return m_places.size(); }
    bool isEmpty() const { return m_places.isEmpty(); }
    void reserve(qsizetype size) { m_places.reserve(size); }
    void appendWhole(std::shared_ptr<OrderEntry> order);
    // The order at this place held whole from now on, by this entry of it.
    void placeWhole(qsizetype place, std::shared_ptr<OrderEntry> order);
    void appendSummary(const OrderQueries::OrderTotal &summary);
    // The order at this place of another list, held as it is there.
    void appendFrom(const DisplayedOrders &other, qsizetype place) { m_places.append(other.m_places.at(place)); }

    // The entry of the order held whole at this place; null for a summary.
    const std::shared_ptr<OrderEntry> &whole(qsizetype place) const;
    // Whether the order at this place is a summary (an entry made from one counts as one too).
    bool isSummary(qsizetype place) const;
    bool hasId(qsizetype place) const;
    qint64 id(qsizetype place) const;
    // The order's number, as its row holds it (invalid when it has none).
    QVariant number(qsizetype place) const;
    // The order's total as its row holds it (0 when it has none).
    double rowTotal(qsizetype place) const;
    // The order's total as the list sums it: the observable total of an order held whole, the row's of a summary.
    double displayedTotal(qsizetype place) const;

    // The orders held whole, in the list's order (what the screen can draw).
    OrderList wholeOrders() const;
    // The id of every order that has one, in the list's order.
    QList<qint64> ids() const;
    // Every order as an entry: those held whole as they are, each summary as a new entry whose row holds the id,
    // numer_zlecenia and total_cost columns (NULL where it has none). An entry per order: for reading a list whole,
    // not for keeping it.
    OrderList entries() const;

    // Sets one column of the first order of this id: in the row of an order held whole, in the summary when the
    // column is one it keeps (a summary keeps no other).
    void setColumn(qint64 orderId, const QString &column, const QVariant &value);
    // The same for the first order of each of these ids, in one pass over the list.
    void setColumn(const QSet<qint64> &orderIds, const QString &column, const QVariant &value);
    // The orders of this id leave the list; how many there were.
    qsizetype removeId(qint64 orderId);

private:
    // A summary in three numbers: a number it has not is kNoNumber, a total it has not is NaN (SQLite stores a NaN as
    // NULL, so no total read is one).
    struct Summary {
        qint64 id = 0;
        qint64 number = 0;
        double total = 0.0;
    };
    // An order held whole, with its id and its row's total read once from its row: the list is walked by id and
    // summed as each page takes its places, and a row finds a column by its name. An order's id never changes; its
    // total in the row changes only through setColumn, which keeps this one with it. An entry without an id has kNoId.
    struct Whole {
        std::shared_ptr<OrderEntry> entry;
        qint64 id = 0;
        double total = 0.0;
    };
    static constexpr qint64 kNoNumber = std::numeric_limits<qint64>::min();
    static constexpr qint64 kNoId = std::numeric_limits<qint64>::min();
    using Place = std::variant<Whole, Summary>;

    static Whole wholeOf(std::shared_ptr<OrderEntry> order);
    // The entry of a place held whole, null for a summary; the summary of a summary place.
    static const std::shared_ptr<OrderEntry> *wholeAt(const Place &place);
    static const Summary *summaryAt(const Place &place);

    QList<Place> m_places;
};

} // namespace quorvel::app
