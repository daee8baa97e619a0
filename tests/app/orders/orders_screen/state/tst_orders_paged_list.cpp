#include "app/orders/orders_screen/order_view_state.h"
#include "app/orders/orders_screen/state/orders_paged_list.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;

namespace {
const QString kId = QStringLiteral("id");
const QString kNumber = QStringLiteral("numer_zlecenia");
const QString kTotal = QStringLiteral("total_cost");

engine::Row orderRow(qint64 id, double total)
{
    engine::Row row;
    row.insert(kId, id);
    row.insert(kNumber, int(id));
    row.insert(kTotal, total);
    return row;
}

QList<qint64> idsOf(const OrderList &orders)
{
    QList<qint64> ids;
    for (const std::shared_ptr<OrderEntry> &order : orders)
        ids << order->id();
    return ids;
}

OrdersPagedList::ListKey keyFor(const QString &query)
{
    OrdersPagedList::ListKey key;
    key.clientId = 1;
    key.query = query;
    return key;
}
} // namespace

class TestOrdersPagedList : public QObject {
    Q_OBJECT
    std::unique_ptr<OrderViewState> m_viewState;
    std::unique_ptr<OrdersPagedList> m_list;

    // Orders 1 to 4 costing their id, counted for the full list: 1 and 2 whole, 3 and 4 summaries.
    OrderList countFourOrders()
    {
        const OrderList drawn = m_list->entriesOf(engine::Rows() << orderRow(1, 1) << orderRow(2, 2), {}, {});
        const QList<OrderQueries::OrderTotal> listed{{1, 1, 1.0}, {2, 2, 2.0}, {3, 3, 3.0}, {4, 4, 4.0}};
        m_list->setDisplayed(OrdersPagedList::withSummaries(listed, drawn), 10, keyFor(QString()));
        return drawn;
    }

private slots:
    void init()
    {
        m_viewState = std::make_unique<OrderViewState>([] { return QColor(Qt::green); }, [] { return QString(); });
        m_list = std::make_unique<OrdersPagedList>(*m_viewState);
    }
    void cleanup()
    {
        m_list.reset();
        m_viewState.reset();
    }

    // Each row becomes an entry of its own without the joined session ids, with its sessions and an observable total.
    void entriesOf_copiesTheRowsWithTheirSessions()
    {
        engine::Row row = orderRow(7, 12.5);
        row.insert(QStringLiteral("correctionSessions"), QStringLiteral("1,2"));
        row.insert(QStringLiteral("workSessions"), QStringLiteral("3"));
        engine::Row session;
        session.insert(kId, 1);
        OrderQueries::SessionsByOrder corrections;
        corrections.insert(7, engine::Rows() << session << session);
        const OrderList entries = m_list->entriesOf(engine::Rows() << row << orderRow(8, 1), corrections, {});
        QCOMPARE(idsOf(entries), (QList<qint64>{7, 8}));
        QCOMPARE(entries.first()->row.names(), (QStringList{kId, kNumber, kTotal}));
        QCOMPARE(entries.first()->correctionSessions.size(), 2);
        QVERIFY(entries.first()->workSessions.isEmpty());
        QCOMPARE(entries.first()->totalCost->value(), 12.5);
        QVERIFY(!entries.first()->isSummary());
    }

    // The drawn orders of a pass for the counted list take their places in it, counted and summed from their rows;
    // those of a pass for another list show alone, with the last count and total until that list is counted.
    void showDrawnOrders_data()
    {
        QTest::addColumn<QStringList>("queries");
        QTest::addColumn<QList<qint64>>("shown");
        QTest::addColumn<bool>("counted");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("total");
        QTest::newRow("the counted list") << QStringList{""} << QList<qint64>{1, 2, 3, 4} << true << 4 << 30.0;
        QTest::newRow("another list") << QStringList{"pla"} << QList<qint64>{1, 2} << false << 4 << 10.0;
        QTest::newRow("two others") << QStringList{"pla", "plak"} << QList<qint64>{1, 2} << false << 4 << 10.0;
        QTest::newRow("another, then the counted one")
            << QStringList{"pla", ""} << QList<qint64>{1, 2} << false << 4 << 10.0;
    }
    void showDrawnOrders()
    {
        QFETCH(QStringList, queries);
        QFETCH(QList<qint64>, shown);
        QFETCH(bool, counted);
        QFETCH(int, count);
        QFETCH(double, total);
        countFourOrders();
        const OrderList drawn = m_list->entriesOf(engine::Rows() << orderRow(1, 11) << orderRow(2, 12), {}, {});
        QSignalSpy changed(m_list.get(), &OrdersPagedList::listChanged);
        for (const QString &query : queries)
            m_list->showDrawnOrders(drawn, keyFor(query));
        QCOMPARE(changed.count(), queries.size());
        QCOMPARE(idsOf(m_list->filteredOrders()), shown);
        QCOMPARE(m_list->filteredOrders().first(), drawn.first());
        QCOMPARE(m_list->isDisplayedListCounted(), counted);
        QCOMPARE(m_list->displayedCount(), count);
        QCOMPARE(m_list->totalDisplayedCost().value(), total);
        // A changed total reaches the running total only once the list is counted.
        drawn.first()->totalCost->setValue(111);
        QCOMPARE(m_list->totalDisplayedCost().value(), counted ? total + 100 : total);
    }

    // A page's orders get their cards' values; the drop targets are then kept for the displayed list, or for the
    // whole page while none is displayed yet. An order of an earlier list loses its own either way.
    void initializeOrderStateNotifiers_data()
    {
        QTest::addColumn<bool>("displayed");
        QTest::addColumn<QList<qint64>>("targets");
        QTest::newRow("nothing displayed yet") << false << QList<qint64>{5, 6, 7};
        // Orders 3 and 4 of the displayed list are summaries, which have no card.
        QTest::newRow("a displayed list") << true << QList<qint64>{1, 2};
    }
    void initializeOrderStateNotifiers()
    {
        QFETCH(bool, displayed);
        QFETCH(QList<qint64>, targets);
        const OrderList earlier = m_list->entriesOf(engine::Rows() << orderRow(9, 9), {}, {});
        m_list->initializeOrderStateNotifiers(earlier);
        QVERIFY(m_viewState->entry(9)->dropTarget);
        if (displayed) {
            const OrderList drawn = countFourOrders();
            m_list->initializeOrderStateNotifiers(drawn);
        }
        const OrderList page =
            m_list->entriesOf(engine::Rows() << orderRow(5, 5) << orderRow(6, 6) << orderRow(7, 7), {}, {});
        m_list->initializeOrderStateNotifiers(page);
        QList<qint64> kept;
        for (const qint64 id : {1, 2, 3, 4, 5, 6, 7, 9}) {
            const OrderViewState::Entry *entry = m_viewState->entry(id);
            if (entry && entry->dropTarget)
                kept << id;
        }
        QCOMPARE(kept, targets);
    }

    // A column set reaches both lists and the revision count the card; a removed order leaves both lists and the
    // total, and only a change of the displayed list is said.
    void changesInPlace()
    {
        const OrderList drawn = countFourOrders();
        m_list->setLoaded(drawn);
        m_list->synchronizeOrderField(2, kNumber, 22);
        QCOMPARE(m_list->orders().at(1)->row.value(kNumber).toInt(), 22);
        QCOMPARE(m_list->filteredOrders().at(1)->row.value(kNumber).toInt(), 22);

        m_viewState->initialize(*drawn.first());
        m_list->updateCorrectionCount(1, 3);
        QCOMPARE(m_list->filteredOrders().first()->row.value(QStringLiteral("ilosc_sesji_poprawkowych")).toInt(), 3);
        QCOMPARE(m_viewState->entry(1)->correctionCount->value(), 3);

        QSignalSpy changed(m_list.get(), &OrdersPagedList::listChanged);
        m_list->removeOrder(9);
        QCOMPARE(changed.count(), 0);
        m_list->removeOrder(4);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(idsOf(m_list->filteredOrders()), (QList<qint64>{1, 2, 3}));
        QCOMPARE(m_list->totalDisplayedCost().value(), 6.0);
        m_list->removeOrder(1);
        QCOMPARE(idsOf(m_list->orders()), QList<qint64>{2});
    }

    // The loading entry is said when it changes; its end is said in any case; a list started over is said at once.
    void loading()
    {
        QSignalSpy changed(m_list.get(), &OrdersPagedList::listChanged);
        m_list->setLoading(false);
        QCOMPARE(changed.count(), 0);
        m_list->setLoading(true);
        m_list->setLoading(true);
        QCOMPARE(changed.count(), 1);
        m_list->setLoadingFlag(false);
        QCOMPARE(changed.count(), 1);
        m_list->endLoading();
        QCOMPARE(changed.count(), 2);
        QVERIFY(!m_list->isLoading());

        countFourOrders();
        m_list->nextPage();
        m_list->setHasMore(false);
        changed.clear();
        m_list->startOver();
        QCOMPARE(changed.count(), 1);
        QVERIFY(m_list->filteredOrders().isEmpty() && m_list->orders().isEmpty());
        QVERIFY(m_list->hasMore());
        QCOMPARE(m_list->currentPage(), 0);
        QCOMPARE(m_list->displayedCount(), 0);
        QCOMPARE(m_list->totalDisplayedCost().value(), 0.0);
    }
};

QUORVEL_TEST_MAIN(TestOrdersPagedList)
#include "tst_orders_paged_list.moc"
