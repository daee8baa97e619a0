#include "app/orders/orders_screen/state/displayed_orders.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {
const QString kId = QStringLiteral("id");
const QString kNumber = QStringLiteral("numer_zlecenia");
const QString kTotal = QStringLiteral("total_cost");

// An order held whole: its row of id, number and total, its observable total at `shown`.
std::shared_ptr<OrderEntry> wholeOrder(qint64 id, double total, double shown)
{
    auto order = std::make_shared<OrderEntry>();
    order->row.insert(kId, id);
    order->row.insert(kNumber, id);
    order->row.insert(kTotal, total);
    order->totalCost = std::make_shared<RealNotifier>();
    order->totalCost->setValue(shown);
    return order;
}

// Orders 1 and 3 whole (totals 1 and 3, shown as 10 and 30), 2 and 4 summaries: 2 costing 2, 4 of no number and no
// total.
DisplayedOrders fourOrders()
{
    DisplayedOrders orders;
    orders.appendWhole(wholeOrder(1, 1, 10));
    orders.appendSummary(OrderQueries::OrderTotal{2, 2, 2.0});
    orders.appendWhole(wholeOrder(3, 3, 30));
    orders.appendSummary(OrderQueries::OrderTotal{4, std::nullopt, std::nullopt});
    return orders;
}

QStringList rowsOf(const OrderList &orders)
{
    QStringList rows;
    for (const std::shared_ptr<OrderEntry> &order : orders) {
        QStringList values;
        for (int column = 0; column < order->row.size(); ++column) {
            const QVariant value = order->row.at(column);
            values << order->row.names().at(column) + QLatin1Char('=') +
                          (value.isValid() ? value.toString() : QStringLiteral("NULL"));
        }
        rows << values.join(QLatin1Char(' ')) + (order->isSummary() ? QStringLiteral(" summary") : QString());
    }
    return rows;
}
} // namespace

class TestDisplayedOrders : public QObject {
    Q_OBJECT

private slots:
    // Each place answers for its order: a whole one from its entry, a summary from its numbers (a total it has not
    // counts 0, a number it has not is invalid, as a NULL column reads).
    void places()
    {
        const DisplayedOrders orders = fourOrders();
        QCOMPARE(orders.size(), 4);
        QCOMPARE(orders.ids(), (QList<qint64>{1, 2, 3, 4}));
        QList<bool> summaries;
        QList<double> rowTotals;
        QList<double> displayedTotals;
        QStringList numbers;
        for (qsizetype place = 0; place < orders.size(); ++place) {
            summaries << orders.isSummary(place);
            rowTotals << orders.rowTotal(place);
            displayedTotals << orders.displayedTotal(place);
            numbers << (orders.number(place).isValid() ? orders.number(place).toString() : QStringLiteral("NULL"));
        }
        QCOMPARE(summaries, (QList<bool>{false, true, false, true}));
        QCOMPARE(rowTotals, (QList<double>{1, 2, 3, 0}));
        QCOMPARE(displayedTotals, (QList<double>{10, 2, 30, 0}));
        QCOMPARE(numbers, (QStringList{"1", "2", "3", "NULL"}));
        QCOMPARE(orders.wholeOrders(), (OrderList{orders.whole(0), orders.whole(2)}));
        QVERIFY(!orders.whole(1));
    }

    // Read whole, the orders held whole are the same entries and each summary becomes an entry of its own whose row
    // holds its id, number and total, as the data layer's columns of them (NULL as an invalid value).
    void entries()
    {
        const DisplayedOrders orders = fourOrders();
        const OrderList entries = orders.entries();
        QCOMPARE(entries.at(0), orders.whole(0));
        QCOMPARE(entries.at(2), orders.whole(2));
        QCOMPARE(
            rowsOf(entries),
            (QStringList{"id=1 numer_zlecenia=1 total_cost=1", "id=2 numer_zlecenia=2 total_cost=2 summary",
                         "id=3 numer_zlecenia=3 total_cost=3", "id=4 numer_zlecenia=NULL total_cost=NULL summary"}));
        QCOMPARE(entries.at(1)->row.value(kId).toLongLong(), 2);
        QVERIFY(entries.at(1)->hasId());
        // An entry of a list that holds every order whole is the list's own.
        QCOMPARE(DisplayedOrders(OrderList{orders.whole(0)}).entries(), OrderList{orders.whole(0)});
    }

    // A column set reaches the first order of its id: any column of an order held whole, the number and the total of
    // a summary (which keeps no other column).
    void setColumn_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QStringList>("rows");
        const QString one = QStringLiteral("id=1 numer_zlecenia=1 total_cost=1");
        const QString two = QStringLiteral("id=2 numer_zlecenia=2 total_cost=2 summary");
        const QString three = QStringLiteral("id=3 numer_zlecenia=3 total_cost=3");
        const QString four = QStringLiteral("id=4 numer_zlecenia=NULL total_cost=NULL summary");
        QTest::newRow("a whole order's column")
            << qint64(1) << QStringLiteral("opis_zlecenia") << QVariant(QStringLiteral("Plakat"))
            << QStringList{one + QStringLiteral(" opis_zlecenia=Plakat"), two, three, four};
        QTest::newRow("a summary's total")
            << qint64(2) << kTotal << QVariant(7.5)
            << QStringList{one, QStringLiteral("id=2 numer_zlecenia=2 total_cost=7.5 summary"), three, four};
        QTest::newRow("a summary's number, once none")
            << qint64(4) << kNumber << QVariant(44)
            << QStringList{one, two, three, QStringLiteral("id=4 numer_zlecenia=44 total_cost=NULL summary")};
        QTest::newRow("a summary's total to NULL")
            << qint64(2) << kTotal << QVariant()
            << QStringList{one, QStringLiteral("id=2 numer_zlecenia=2 total_cost=NULL summary"), three, four};
        QTest::newRow("another column of a summary")
            << qint64(2) << QStringLiteral("opis_zlecenia") << QVariant(QStringLiteral("Plakat"))
            << QStringList{one, two, three, four};
        QTest::newRow("an order not listed")
            << qint64(9) << kTotal << QVariant(1.0) << QStringList{one, two, three, four};
    }
    void setColumn()
    {
        QFETCH(qint64, id);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        QFETCH(QStringList, rows);
        DisplayedOrders orders = fourOrders();
        orders.setColumn(id, column, value);
        QCOMPARE(rowsOf(orders.entries()), rows);
        // The list sums what the rows hold.
        for (qsizetype place = 0; place < orders.size(); ++place) {
            if (const std::shared_ptr<OrderEntry> &whole = orders.whole(place))
                QCOMPARE(orders.rowTotal(place), whole->row.value(kTotal).toDouble());
        }
    }

    // A summary's place taken by the order whole: its id, number and totals are then the entry's.
    void placeWhole()
    {
        DisplayedOrders orders = fourOrders();
        orders.placeWhole(1, wholeOrder(2, 2.5, 25));
        QVERIFY(!orders.isSummary(1));
        QCOMPARE(orders.id(1), 2);
        QCOMPARE(orders.rowTotal(1), 2.5);
        QCOMPARE(orders.displayedTotal(1), 25.0);
        QCOMPARE(orders.ids(), (QList<qint64>{1, 2, 3, 4}));
        orders.setColumn(2, kTotal, QVariant(4.0));
        QCOMPARE(orders.rowTotal(1), 4.0);
    }

    // A column set for many orders at once (a statement's) reaches each as a set for each alone would, an id listed
    // twice in the list only at its first place.
    void setColumn_ofManyOrders_data()
    {
        QTest::addColumn<QList<qint64>>("ids");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("every order, a column of its own")
            << QList<qint64>{1, 2, 3, 4} << "included_in_statement" << QVariant(1);
        QTest::newRow("every order, the total") << QList<qint64>{4, 3, 2, 1} << kTotal << QVariant(7.5);
        QTest::newRow("some, and one not listed") << QList<qint64>{3, 9, 2} << kNumber << QVariant(12);
        QTest::newRow("an id listed twice") << QList<qint64>{1, 5} << kNumber << QVariant(40);
        QTest::newRow("none") << QList<qint64>{} << kNumber << QVariant(40);
    }
    void setColumn_ofManyOrders()
    {
        QFETCH(QList<qint64>, ids);
        QFETCH(QString, column);
        QFETCH(QVariant, value);
        const auto listed = [] {
            DisplayedOrders orders = fourOrders();
            orders.appendWhole(wholeOrder(1, 11, 11));
            orders.appendSummary(OrderQueries::OrderTotal{5, 5, 5.0});
            return orders;
        };
        DisplayedOrders eachAlone = listed();
        for (const qint64 id : ids)
            eachAlone.setColumn(id, column, value);
        DisplayedOrders together = listed();
        together.setColumn(QSet<qint64>(ids.cbegin(), ids.cend()), column, value);
        QCOMPARE(rowsOf(together.entries()), rowsOf(eachAlone.entries()));
    }

    // Every order of the id leaves, whole or summary; the others keep their places.
    void removeId_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<qsizetype>("removed");
        QTest::addColumn<QList<qint64>>("left");
        QTest::newRow("a whole order") << qint64(3) << qsizetype(1) << QList<qint64>{1, 2, 4};
        QTest::newRow("a summary") << qint64(2) << qsizetype(1) << QList<qint64>{1, 3, 4};
        QTest::newRow("none") << qint64(9) << qsizetype(0) << QList<qint64>{1, 2, 3, 4};
    }
    void removeId()
    {
        QFETCH(qint64, id);
        QFETCH(qsizetype, removed);
        QFETCH(QList<qint64>, left);
        DisplayedOrders orders = fourOrders();
        QCOMPARE(orders.removeId(id), removed);
        QCOMPARE(orders.ids(), left);
    }

    // An order held whole without an id has no place among the ids.
    void ids_leaveOutAnOrderWithoutId()
    {
        DisplayedOrders orders = fourOrders();
        orders.appendWhole(std::make_shared<OrderEntry>());
        QCOMPARE(orders.size(), 5);
        QCOMPARE(orders.ids(), (QList<qint64>{1, 2, 3, 4}));
        QVERIFY(!orders.hasId(4));
    }
};

QUORVEL_TEST_MAIN(TestDisplayedOrders)
#include "tst_displayed_orders.moc"
