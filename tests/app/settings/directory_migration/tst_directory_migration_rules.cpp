// The path arithmetic of the orders-folder move: trimming, comparing, roots, joining, and where a picked folder
// puts the orders folder, for Windows drives and shares and for POSIX paths.
#include "app/settings/directory_migration/directory_migration_rules.h"
#include "tests/support/test_environment.h"

#include <QTest>

using namespace quorvel::app::directory_migration_rules;

class TestDirectoryMigrationRules : public QObject {
    Q_OBJECT

private slots:
    void pathForms_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("trimmed");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<bool>("windowsRoot");

        QTest::newRow("empty") << ""
                               << ""
                               << "" << false;
        QTest::newRow("folder, blanks and separators") << "  E:\\Archive\\Orders\\/ "
                                                       << "E:\\Archive\\Orders"
                                                       << "e:\\archive\\orders" << false;
        QTest::newRow("drive without separator") << "E:"
                                                 << "E:"
                                                 << "e:" << true;
        QTest::newRow("drive root") << "E:\\"
                                    << "E:\\"
                                    << "e:\\" << true;
        QTest::newRow("drive root, separators") << "e://\\"
                                                << "e:/"
                                                << "e:\\" << true;
        QTest::newRow("not a drive letter") << "1:\\"
                                            << "1:"
                                            << "1:" << false;
        QTest::newRow("share root") << "\\\\nas\\work"
                                    << "\\\\nas\\work"
                                    << "\\\\nas\\work" << true;
        QTest::newRow("share root, one separator") << "\\\\nas\\work\\"
                                                   << "\\\\nas\\work\\"
                                                   << "\\\\nas\\work\\" << false;
        QTest::newRow("share root, separators") << "//nas/work///"
                                                << "//nas/work/"
                                                << "\\\\nas\\work\\" << false;
        QTest::newRow("share folder") << "\\\\nas\\work\\Orders\\"
                                      << "\\\\nas\\work\\Orders"
                                      << "\\\\nas\\work\\orders" << false;
        QTest::newRow("server alone") << "\\\\nas\\"
                                      << "\\\\nas"
                                      << "\\\\nas" << false;
        QTest::newRow("POSIX root") << "/"
                                    << "/"
                                    << "\\" << false;
        QTest::newRow("POSIX root, separators") << "///"
                                                << "/"
                                                << "\\" << false;
        QTest::newRow("POSIX folder") << "/home/u/Orders/"
                                      << "/home/u/Orders"
                                      << "\\home\\u\\orders" << false;
    }
    void pathForms()
    {
        QFETCH(QString, path);
        QFETCH(QString, trimmed);
        QFETCH(QString, normalized);
        QFETCH(bool, windowsRoot);
        QCOMPARE(trimTrailingSeparators(path), trimmed);
        QCOMPARE(normalizeForCompare(path), normalized);
        QCOMPARE(isWindowsRootPath(path), windowsRoot);
    }

    void catalogFolder_data()
    {
        QTest::addColumn<QString>("root");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("joined");
        QTest::addColumn<QString>("effective");

        QTest::newRow("folder") << "C:\\Users\\user\\Documents"
                                << "Orders"
                                << "C:\\Users\\user\\Documents\\Orders"
                                << "C:\\Users\\user\\Documents\\Orders";
        QTest::newRow("blank name") << "C:\\Docs\\"
                                    << "  "
                                    << "C:\\Docs\\"
                                    << "C:\\Docs";
        QTest::newRow("root is the orders folder") << "D:\\Orders"
                                                   << "Orders"
                                                   << "D:\\Orders\\Orders"
                                                   << "D:\\Orders";
        QTest::newRow("root is it, other case and separators") << "d:/orders/"
                                                               << "ORDERS"
                                                               << "d:/orders/ORDERS"
                                                               << "d:/orders";
        QTest::newRow("name merely ends the root") << "D:\\MyOrders"
                                                   << "Orders"
                                                   << "D:\\MyOrders\\Orders"
                                                   << "D:\\MyOrders\\Orders";
        QTest::newRow("drive root") << "E:\\"
                                    << "Orders"
                                    << "E:\\Orders"
                                    << "E:\\Orders";
        QTest::newRow("bare drive") << "E:"
                                    << "Orders"
                                    << "E:\\Orders"
                                    << "E:\\Orders";
        QTest::newRow("share root") << "\\\\nas\\work"
                                    << "Orders"
                                    << "\\\\nas\\work\\Orders"
                                    << "\\\\nas\\work\\Orders";
        QTest::newRow("drive with slashes") << "E:/Archive"
                                            << "Orders"
                                            << "E:/Archive\\Orders"
                                            << "E:/Archive\\Orders";
        QTest::newRow("POSIX folder") << "/home/u/Documents"
                                      << "Orders"
                                      << "/home/u/Documents/Orders"
                                      << "/home/u/Documents/Orders";
        QTest::newRow("POSIX root") << "/"
                                    << "Orders"
                                    << "/Orders"
                                    << "/Orders";
    }
    void catalogFolder()
    {
        QFETCH(QString, root);
        QFETCH(QString, name);
        QFETCH(QString, joined);
        QFETCH(QString, effective);
        QCOMPARE(joinCatalogRoot(root, name), joined);
        QCOMPARE(effectiveCatalogRoot(root, name), effective);
    }

    // The picked folder, with the stored root and catalog name, gives the old and the new orders folder.
    void target_data()
    {
        QTest::addColumn<QString>("picked");
        QTest::addColumn<QString>("oldRoot");
        QTest::addColumn<QString>("catalog");
        QTest::addColumn<QString>("oldFolder");
        QTest::addColumn<QString>("newRoot");
        QTest::addColumn<QString>("newCatalog");
        QTest::addColumn<QString>("newFolder");
        QTest::addColumn<bool>("same");

        const QString docs = QStringLiteral("C:\\Users\\user\\Documents");
        const QString oldFolder = QStringLiteral("C:\\Users\\user\\Documents\\Orders");
        QTest::newRow("drive root keeps the name") << "E:\\" << docs << "Orders" << oldFolder << "E:\\"
                                                   << "Orders"
                                                   << "E:\\Orders" << false;
        QTest::newRow("folder is the orders folder")
            << "E:\\Archive\\Orders 2024\\" << docs << "Orders" << oldFolder << "E:\\Archive"
            << "Orders 2024"
            << "E:\\Archive\\Orders 2024" << false;
        QTest::newRow("folder on a drive root") << "E:\\Orders" << docs << "Orders" << oldFolder << "E:\\"
                                                << "Orders"
                                                << "E:\\Orders" << false;
        QTest::newRow("same folder, other spelling")
            << "c:\\users\\user\\documents\\orders\\" << docs << "Orders" << oldFolder << "c:\\users\\user\\documents"
            << "orders"
            << "c:\\users\\user\\documents\\orders" << true;
        QTest::newRow("root was the orders folder") << "E:\\"
                                                    << "D:\\Orders"
                                                    << "Orders"
                                                    << "D:\\Orders"
                                                    << "E:\\"
                                                    << "Orders"
                                                    << "E:\\Orders" << false;
        QTest::newRow("share root") << "\\\\nas\\work" << docs << "Orders" << oldFolder << "\\\\nas\\work"
                                    << "Orders"
                                    << "\\\\nas\\work\\Orders" << false;
        QTest::newRow("share root, one separator")
            << "\\\\nas\\work\\" << docs << "Orders" << oldFolder << "\\\\nas\\work\\"
            << "Orders"
            << "\\\\nas\\work\\Orders" << false;
        // The picked folder is the orders folder even when its parent has the same name.
        QTest::newRow("folder named as its parent")
            << "E:\\Orders\\Orders" << docs << "Orders" << oldFolder << "E:\\Orders"
            << "Orders"
            << "E:\\Orders\\Orders" << false;
        QTest::newRow("POSIX folder") << "/media/disk/Orders"
                                      << "/home/u/Documents"
                                      << "Orders"
                                      << "/home/u/Documents/Orders"
                                      << "/media/disk"
                                      << "Orders"
                                      << "/media/disk/Orders" << false;
        QTest::newRow("POSIX folder on the root") << "/Orders/"
                                                  << "/home/u/Documents"
                                                  << "Orders"
                                                  << "/home/u/Documents/Orders"
                                                  << "/"
                                                  << "Orders"
                                                  << "/Orders" << false;
        // The POSIX root is a whole volume like a drive: the orders folder keeps its name under it.
        QTest::newRow("POSIX root keeps the name") << "/"
                                                   << "/home/u/Documents"
                                                   << "Orders"
                                                   << "/home/u/Documents/Orders"
                                                   << "/"
                                                   << "Orders"
                                                   << "/Orders" << false;
    }
    void target()
    {
        QFETCH(QString, picked);
        QFETCH(QString, oldRoot);
        QFETCH(QString, catalog);
        const MigrationTarget target = migrationTarget(picked, oldRoot, catalog);
        QTEST(target.oldCatalogFolder, "oldFolder");
        QTEST(target.newRoot, "newRoot");
        QTEST(target.newCatalogName, "newCatalog");
        QTEST(target.newCatalogFolder, "newFolder");
        QTEST(target.isSameLocation(), "same");
    }
};

QUORVEL_TEST_MAIN(TestDirectoryMigrationRules)

#include "tst_directory_migration_rules.moc"
