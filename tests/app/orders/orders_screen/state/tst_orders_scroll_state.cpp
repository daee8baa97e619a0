#include "app/orders/orders_screen/orders_screen_rules.h"
#include "app/orders/orders_screen/state/orders_scroll_state.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
namespace rules = quorvel::app::orders_screen_rules;

class TestOrdersScrollState : public QObject {
    Q_OBJECT

private slots:
    // The button shows far enough from the top, never for an order shown alone; a change is said once.
    void followPosition_data()
    {
        QTest::addColumn<QList<double>>("positions");
        QTest::addColumn<bool>("singleOrderMode");
        QTest::addColumn<QList<bool>>("changed");
        QTest::addColumn<bool>("shown");
        const double far = rules::kScrollToTopShownAbove + 1;
        QTest::newRow("at the top") << QList<double>{0} << false << QList<bool>{false} << false;
        QTest::newRow("far, twice") << QList<double>{far, far + 50} << false << QList<bool>{true, false} << true;
        QTest::newRow("far and back") << QList<double>{far, 0} << false << QList<bool>{true, true} << false;
        QTest::newRow("one order alone") << QList<double>{far} << true << QList<bool>{false} << false;
    }
    void followPosition()
    {
        QFETCH(QList<double>, positions);
        QFETCH(bool, singleOrderMode);
        QFETCH(QList<bool>, changed);
        QFETCH(bool, shown);
        OrdersScrollState scroll;
        QList<bool> said;
        for (const double position : positions)
            said << scroll.followPosition(position, singleOrderMode);
        QCOMPARE(said, changed);
        QCOMPARE(scroll.showScrollToTop(), shown);
    }

    // The single order hides a button shown before.
    void singleOrderHidesTheButton()
    {
        OrdersScrollState scroll;
        QVERIFY(scroll.followPosition(rules::kScrollToTopShownAbove + 1, false));
        QVERIFY(scroll.followPosition(rules::kScrollToTopShownAbove + 1, true));
        QVERIFY(!scroll.showScrollToTop());
    }

    void scrollingToTop_data()
    {
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("far");
        QTest::addColumn<bool>("changed");
        QTest::newRow("nothing new") << false << false << false;
        QTest::newRow("a run") << true << false << true;
        QTest::newRow("a far run") << true << true << true;
        QTest::newRow("far alone") << false << true << true;
    }
    void scrollingToTop()
    {
        QFETCH(bool, running);
        QFETCH(bool, far);
        QFETCH(bool, changed);
        OrdersScrollState scroll;
        QCOMPARE(scroll.setScrollingToTop(running, far), changed);
        QCOMPARE(scroll.isScrollingToTop(), running);
        QCOMPARE(scroll.isFarScrollToTop(), far);
        QVERIFY(!scroll.setScrollingToTop(running, far));
    }
};

QUORVEL_TEST_MAIN(TestOrdersScrollState)
#include "tst_orders_scroll_state.moc"
