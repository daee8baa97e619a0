#include "app/orders/orders_screen/order_view_state.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {
// An order held whole: a row of its id and number.
std::shared_ptr<OrderEntry> wholeOrder(qint64 id)
{
    auto order = std::make_shared<OrderEntry>();
    order->row.insert(QStringLiteral("id"), id);
    order->row.insert(QStringLiteral("numer_zlecenia"), id);
    return order;
}
} // namespace

class TestOrderViewState : public QObject {
    Q_OBJECT

private slots:
    // The drop-target flags of the orders a displayed list holds stay, whether it holds them whole or as summaries;
    // those of every other order go.
    void syncDropTargets_data()
    {
        QTest::addColumn<QList<qint64>>("whole");
        QTest::addColumn<QList<qint64>>("summaries");
        QTest::addColumn<QList<qint64>>("kept");
        QTest::newRow("whole and summaries") << QList<qint64>{1, 3} << QList<qint64>{2, 5} << QList<qint64>{1, 2, 3};
        QTest::newRow("summaries alone") << QList<qint64>{} << QList<qint64>{2, 3} << QList<qint64>{2, 3};
        QTest::newRow("one order") << QList<qint64>{4} << QList<qint64>{} << QList<qint64>{4};
        QTest::newRow("an empty list") << QList<qint64>{} << QList<qint64>{} << QList<qint64>{};
    }
    void syncDropTargets()
    {
        QFETCH(QList<qint64>, whole);
        QFETCH(QList<qint64>, summaries);
        QFETCH(QList<qint64>, kept);
        OrderViewState viewState([] { return QColor(Qt::green); }, [] { return QString(); });
        // Orders 1 to 4 have their flags; 5 has none.
        for (const qint64 id : {1, 2, 3, 4})
            viewState.createMissingForSearch(*wholeOrder(id));
        DisplayedOrders orders;
        for (const qint64 id : whole)
            orders.appendWhole(wholeOrder(id));
        for (const qint64 id : summaries)
            orders.appendSummary(OrderQueries::OrderTotal{id, id, 1.0});
        viewState.syncDropTargets(orders);
        QList<qint64> after;
        for (const qint64 id : {1, 2, 3, 4, 5}) {
            const OrderViewState::Entry *entry = viewState.entry(id);
            if (entry && entry->dropTarget)
                after << id;
        }
        QCOMPARE(after, kept);
    }

    // After a page is read, only the page's orders are looked at: those the list does not hold lose their flags, the
    // flags kept for the list before stay, found wherever the list holds them (whole or as a summary).
    void syncDropTargets_amongAPage()
    {
        OrderViewState viewState([] { return QColor(Qt::green); }, [] { return QString(); });
        for (const qint64 id : {1, 2, 3, 4, 5, 6})
            viewState.createMissingForSearch(*wholeOrder(id));
        DisplayedOrders orders;
        orders.appendWhole(wholeOrder(1));
        orders.appendSummary(OrderQueries::OrderTotal{2, 2, 1.0});
        orders.appendWhole(wholeOrder(3));
        // The page: 2 and 3 the list holds, 4 it does not (a switch leaves it out); 6 is not of the page.
        viewState.syncDropTargets(orders, OrderList{wholeOrder(3), wholeOrder(2), wholeOrder(4)});
        QList<qint64> after;
        for (const qint64 id : {1, 2, 3, 4, 5, 6}) {
            const OrderViewState::Entry *entry = viewState.entry(id);
            if (entry && entry->dropTarget)
                after << id;
        }
        QCOMPARE(after, (QList<qint64>{1, 2, 3, 5, 6}));
    }
};

QUORVEL_TEST_MAIN(TestOrderViewState)
#include "tst_order_view_state.moc"
