#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/state/pending_expansion.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {
// Orders of these numbers, with ids 100 + number; a negative number is an order without an id or a number.
OrderList ordersNumbered(const QList<int> &numbers)
{
    OrderList orders;
    for (const int number : numbers) {
        auto order = std::make_shared<OrderEntry>();
        if (number >= 0) {
            order->row.insert(QStringLiteral("id"), 100 + number);
            order->row.insert(QStringLiteral("numer_zlecenia"), number);
        }
        orders << order;
    }
    return orders;
}

// The same orders in a displayed list, those of an id held as summaries of their id, number and total.
DisplayedOrders summariesNumbered(const QList<int> &numbers)
{
    DisplayedOrders orders;
    for (const std::shared_ptr<OrderEntry> &order : ordersNumbered(numbers)) {
        if (order->hasId())
            orders.appendSummary(OrderQueries::OrderTotal{
                order->id(), order->row.value(QStringLiteral("numer_zlecenia")).toLongLong(), 0.0});
        else
            orders.appendWhole(order);
    }
    return orders;
}

std::optional<int> asked(int number)
{
    return number < 0 ? std::nullopt : std::optional<int>(number);
}
} // namespace

class TestPendingExpansion : public QObject {
    Q_OBJECT

private slots:
    // The first order of the asked number, else the first order; none in an empty list.
    void target_data()
    {
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("asked");    // -1: no number
        QTest::addColumn<int>("expected"); // the target's index, -1: none
        QTest::newRow("empty") << QList<int>{} << 2 << -1;
        QTest::newRow("the asked one") << QList<int>{1, 2, 3} << 2 << 1;
        QTest::newRow("no number asked") << QList<int>{1, 2, 3} << -1 << 0;
        QTest::newRow("number not shown") << QList<int>{1, 2, 3} << 7 << 0;
        QTest::newRow("number 0 of no order") << QList<int>{1, -1} << 0 << 0;
        QTest::newRow("twice the number") << QList<int>{1, 2, 2} << 2 << 1;
    }
    void target()
    {
        QFETCH(QList<int>, numbers);
        QFETCH(int, asked);
        QFETCH(int, expected);
        const OrderList orders = ordersNumbered(numbers);
        const std::shared_ptr<OrderEntry> found = PendingExpansion::target(orders, ::asked(asked));
        QCOMPARE(found, expected < 0 ? nullptr : orders.at(expected));
        // The same in a list of summaries.
        QCOMPARE(PendingExpansion::targetPlace(summariesNumbered(numbers), ::asked(asked)), qsizetype(expected));
    }

    // A summary of no number is no order of the asked number.
    void targetPlace_summaryWithoutNumber()
    {
        DisplayedOrders orders;
        orders.appendSummary(OrderQueries::OrderTotal{101, 1, 1.0});
        orders.appendSummary(OrderQueries::OrderTotal{102, std::nullopt, 1.0});
        orders.appendSummary(OrderQueries::OrderTotal{103, 0, 1.0});
        QCOMPARE(PendingExpansion::targetPlace(orders, 0), qsizetype(2));
    }

    // The target expands and the others that have a flag fold; nothing is pending after. Nothing pending, an empty
    // list or a target without an id changes nothing, and the expansion still waits when one was asked.
    void expandIn_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QList<int>>("numbers");
        QTest::addColumn<int>("asked");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QList<bool>>("flags"); // of the orders 1 to 3 after
        // Each case with the orders held whole and as summaries of a displayed list.
        QTest::addColumn<bool>("summaries");
        for (const bool summaries : {false, true}) {
            const char *held = summaries ? " (summaries)" : "";
            QTest::addRow("the asked one%s", held)
                << true << QList<int>{1, 2, 3} << 2 << true << QList<bool>{false, true, false} << summaries;
            QTest::addRow("the first%s", held)
                << true << QList<int>{1, 2, 3} << 7 << true << QList<bool>{true, false, false} << summaries;
            QTest::addRow("nothing pending%s", held)
                << false << QList<int>{1, 2, 3} << 2 << false << QList<bool>{true, false, false} << summaries;
            QTest::addRow("empty list%s", held)
                << true << QList<int>{} << 2 << false << QList<bool>{true, false, false} << summaries;
            QTest::addRow("target without id%s", held)
                << true << QList<int>{-1, 2} << 7 << false << QList<bool>{true, false, false} << summaries;
        }
    }
    void expandIn()
    {
        QFETCH(bool, pending);
        QFETCH(QList<int>, numbers);
        QFETCH(int, asked);
        QFETCH(bool, expanded);
        QFETCH(QList<bool>, flags);
        QFETCH(bool, summaries);
        OrderViewState viewState([] { return QColor(Qt::green); }, [] { return QString(); });
        // Order 1 was expanded before; order 3 has no flag yet.
        viewState.expandedFlag(101).setValue(true);
        viewState.expandedFlag(102).setValue(false);
        PendingExpansion expansion;
        if (pending)
            expansion.request(asked);
        QCOMPARE(summaries ? expansion.expandIn(summariesNumbered(numbers), viewState)
                           : expansion.expandIn(ordersNumbered(numbers), viewState),
                 expanded);
        QCOMPARE(expansion.isPending(), pending && !expanded);
        QList<bool> after;
        for (const qint64 id : {101, 102, 103}) {
            const OrderViewState::Entry *entry = viewState.entry(id);
            after << (entry && entry->expanded && entry->expanded->value());
        }
        QCOMPARE(after, flags);
        // An order not drawn yet gets its folded flag when it is.
        QVERIFY(!viewState.entry(103) || !viewState.entry(103)->expanded);
    }
};

QUORVEL_TEST_MAIN(TestPendingExpansion)
#include "tst_pending_expansion.moc"
