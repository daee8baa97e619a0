#include "app/orders/order_navigation_notifier.h"
#include "tests/support/test_environment.h"

#include <QSignalSpy>

using namespace quorvel::app;

class TestOrderNavigationNotifier : public QObject {
    Q_OBJECT
private slots:
    void newerRequestReplacesOlder_clearDoesNotNotify()
    {
        OrderNavigationNotifier notifier;
        QSignalSpy changed(&notifier, &OrderNavigationNotifier::changed);
        QVERIFY(!notifier.pendingRequest());
        notifier.setRequest({1, 4, false, false});
        notifier.setRequest({2, 0, true, true});
        QCOMPARE(changed.size(), 2);
        QCOMPARE(*notifier.pendingRequest(), (OrderNavigationRequest{2, 0, true, true}));
        notifier.clearRequest();
        QVERIFY(!notifier.pendingRequest());
        QCOMPARE(changed.size(), 2);
    }
};

QUORVEL_TEST_MAIN(TestOrderNavigationNotifier)
#include "tst_order_navigation_notifier.moc"
