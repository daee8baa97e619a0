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
};

QUORVEL_TEST_MAIN(TestOrderViewState)
#include "tst_order_view_state.moc"
