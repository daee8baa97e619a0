#include "app/shell/drop_zone_manager.h"
#include "tests/support/test_environment.h"

#include <QTest>

using quorvel::app::DropZoneManager;

class TestDropZoneManager : public QObject {
    Q_OBJECT

    static DropZoneManager &zones()
    {
        DropZoneManager::instance().resetForTests();
        return DropZoneManager::instance();
    }

private slots:
    void emptyStack_refusesEveryZone()
    {
        DropZoneManager &manager = zones();
        QVERIFY(!manager.isActive(DropZoneManager::kOrdersCard));
        manager.deactivate(DropZoneManager::kOrdersCard);
        QVERIFY(manager.stack().isEmpty());
    }

    // The sequence of a dashboard, a page over it and a files panel over the page.
    void typicalSequence()
    {
        DropZoneManager &manager = zones();
        manager.setActive(DropZoneManager::kOrdersCard);
        manager.setActive(DropZoneManager::kCommandCenter);
        manager.setActive(DropZoneManager::kCommandCenter);
        QCOMPARE(manager.stack(), (QStringList{DropZoneManager::kOrdersCard, DropZoneManager::kCommandCenter}));
        manager.setActive(DropZoneManager::kOrdersCard);
        QCOMPARE(manager.stack(), (QStringList{DropZoneManager::kCommandCenter, DropZoneManager::kOrdersCard}));
        manager.setActive(DropZoneManager::kOrderFilesPanel);
        QVERIFY(manager.isActive(DropZoneManager::kOrderFilesPanel));
        QVERIFY(!manager.isActive(DropZoneManager::kOrdersCard));
        manager.deactivate(DropZoneManager::kOrderFilesPanel);
        QVERIFY(manager.isActive(DropZoneManager::kOrdersCard));

        // Taking off a zone below the top leaves the top alone.
        manager.deactivate(DropZoneManager::kCommandCenter);
        QCOMPARE(manager.stack(), QStringList{DropZoneManager::kOrdersCard});
        manager.deactivate(DropZoneManager::kReferenceBoard);
        QCOMPARE(manager.stack(), QStringList{DropZoneManager::kOrdersCard});
    }
};

QUORVEL_TEST_MAIN(TestDropZoneManager)
#include "tst_drop_zone_manager.moc"
