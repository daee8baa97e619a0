// Which root folder a pick of "Select path to Orders directory" stores: the orders folder itself, picked as the
// button's label invites, stands for its parent, so new folders stay in the one tree with the client folders.
#include "app/settings/basics/orders_root_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app;

class TestOrdersRootRules : public QObject {
    Q_OBJECT
private slots:
    void ordersRoot_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("catalogName");
        QTest::addColumn<bool>("holdsClientFolders");
        QTest::addColumn<bool>("catalogInsideHoldsClientFolders");
        QTest::addColumn<QString>("root");
        QTest::newRow("the orders folder holding the clients: its parent")
            << "/home/a/Work/Orders"
            << "Orders" << true << false << "/home/a/Work";
        QTest::newRow("with a trailing separator") << "/home/a/Work/Orders/"
                                                   << "Orders" << true << false << "/home/a/Work";
        QTest::newRow("no catalog name stored: the default name") << "/home/a/Work/Orders"
                                                                  << "" << true << false << "/home/a/Work";
        QTest::newRow("a catalog name of the user's") << "/mnt/nas/Zlecenia"
                                                      << "Zlecenia" << true << false << "/mnt/nas";
        QTest::newRow("at the top of the file system") << "/Orders"
                                                       << "Orders" << true << false << "/";
        QTest::newRow("the root holding the orders folder: itself") << "/home/a/Work"
                                                                    << "Orders" << false << true << "/home/a/Work";
        QTest::newRow("named like the catalog, no client folder in it: itself")
            << "/home/a/Work/Orders"
            << "Orders" << false << false << "/home/a/Work/Orders";
        QTest::newRow("named like the catalog but a catalog folder inside holds them: itself")
            << "/home/a/Work/Orders"
            << "Orders" << true << true << "/home/a/Work/Orders";
        QTest::newRow("other letter case is another name: itself")
            << "/home/a/Work/orders"
            << "Orders" << true << false << "/home/a/Work/orders";
        QTest::newRow("client folders under another name: itself")
            << "/home/a/Work/Studio"
            << "Orders" << true << false << "/home/a/Work/Studio";
    }
    void ordersRoot()
    {
        QFETCH(QString, picked);
        QFETCH(QString, catalogName);
        QFETCH(bool, holdsClientFolders);
        QFETCH(bool, catalogInsideHoldsClientFolders);
        QFETCH(QString, root);
        const orders_root_rules::PickedFolder folder{picked, holdsClientFolders, catalogInsideHoldsClientFolders};
        QCOMPARE(orders_root_rules::ordersRoot(folder, catalogName), root);
    }
};

QUORVEL_TEST_MAIN(TestOrdersRootRules)
#include "tst_orders_root_rules.moc"
