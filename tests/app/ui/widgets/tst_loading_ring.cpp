#include "app/ui/widgets/loading_ring.h"

#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

// The ring turns while it can be seen, and no timer of it runs otherwise.
class TestLoadingRing : public QObject {
    Q_OBJECT

private slots:
    void turnsOnlyWhileShown()
    {
        QWidget window;
        auto *ring = new LoadingRing(&window);
        auto *keptForLater = new LoadingRing(&window);
        keptForLater->hide();
        QVERIFY(!ring->isTurning()); // made in a window not shown yet

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(ring->isTurning());
        QVERIFY(!keptForLater->isTurning());

        window.hide();
        QVERIFY(!ring->isTurning());

        window.show();
        QVERIFY(ring->isTurning());
        ring->hide();
        QVERIFY(!ring->isTurning());
        keptForLater->show();
        QVERIFY(keptForLater->isTurning());
    }
};

QUORVEL_TEST_MAIN(TestLoadingRing)
#include "tst_loading_ring.moc"
