// The path arithmetic of the orders-folder move: trimming, comparing, the root and catalog name of the folder the
// orders folder moves to, for Windows drives and shares and for POSIX paths, and the sample of folders looked for.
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

        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("folder, blanks and separators") << "  E:\\Archive\\Orders\\/ "
                                                       << "E:\\Archive\\Orders"
                                                       << "E:\\Archive\\Orders";
        QTest::newRow("drive without separator") << "E:"
                                                 << "E:"
                                                 << "E:";
        QTest::newRow("drive root") << "E:\\"
                                    << "E:\\"
                                    << "E:\\";
        QTest::newRow("drive root, separators") << "e://\\"
                                                << "e:/"
                                                << "e:\\";
        QTest::newRow("not a drive letter") << "1:\\"
                                            << "1:"
                                            << "1:";
        QTest::newRow("share root") << "\\\\nas\\work"
                                    << "\\\\nas\\work"
                                    << "\\\\nas\\work";
        QTest::newRow("share root, one separator") << "\\\\nas\\work\\"
                                                   << "\\\\nas\\work\\"
                                                   << "\\\\nas\\work\\";
        QTest::newRow("share root, separators") << "//nas/work///"
                                                << "//nas/work/"
                                                << "\\\\nas\\work\\";
        QTest::newRow("share folder") << "\\\\nas\\work\\Orders\\"
                                      << "\\\\nas\\work\\Orders"
                                      << "\\\\nas\\work\\Orders";
        QTest::newRow("server alone") << "\\\\nas\\"
                                      << "\\\\nas"
                                      << "\\\\nas";
        QTest::newRow("POSIX root") << "/"
                                    << "/"
                                    << "\\";
        QTest::newRow("POSIX root, separators") << "///"
                                                << "/"
                                                << "\\";
        QTest::newRow("POSIX folder") << "/home/u/Orders/"
                                      << "/home/u/Orders"
                                      << "\\home\\u\\Orders";
    }
    void pathForms()
    {
        QFETCH(QString, path);
        QFETCH(QString, trimmed);
        QFETCH(QString, normalized);
        QCOMPARE(trimTrailingSeparators(path), trimmed);
        QCOMPARE(normalizeForCompare(path), normalized);
    }

    // The folder the orders folder moves to gives the new root and catalog name.
    void target_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("newRoot");
        QTest::addColumn<QString>("newCatalog");
        QTest::addColumn<QString>("newFolder");

        QTest::newRow("folder") << "E:\\Archive\\Orders 2024\\"
                                << "E:\\Archive"
                                << "Orders 2024"
                                << "E:\\Archive\\Orders 2024";
        QTest::newRow("folder on a drive root") << "E:\\Orders"
                                                << "E:\\"
                                                << "Orders"
                                                << "E:\\Orders";
        QTest::newRow("folder on a share") << "\\\\nas\\work\\Orders"
                                           << "\\\\nas\\work"
                                           << "Orders"
                                           << "\\\\nas\\work\\Orders";
        QTest::newRow("folder named as its parent") << "E:\\Orders\\Orders"
                                                    << "E:\\Orders"
                                                    << "Orders"
                                                    << "E:\\Orders\\Orders";
        QTest::newRow("POSIX folder") << "/media/me/USB/Orders/"
                                      << "/media/me/USB"
                                      << "Orders"
                                      << "/media/me/USB/Orders";
        QTest::newRow("POSIX folder on the root") << "/Orders"
                                                  << "/"
                                                  << "Orders"
                                                  << "/Orders";
        // The root of the file system has no name to be a catalog name.
        QTest::newRow("POSIX root") << "/"
                                    << "/"
                                    << ""
                                    << "/";
    }
    void target()
    {
        QFETCH(QString, folder);
        const QString old = QStringLiteral("/home/me/Work/Orders");
        const MigrationTarget target = migrationTarget(folder, old);
        QCOMPARE(target.oldCatalogFolder, old);
        QTEST(target.newRoot, "newRoot");
        QTEST(target.newCatalogName, "newCatalog");
        QTEST(target.newCatalogFolder, "newFolder");
    }

    void spreadSample_data()
    {
        QTest::addColumn<qsizetype>("count");
        QTest::addColumn<qsizetype>("bound");
        QTest::addColumn<QList<qsizetype>>("positions");

        QTest::newRow("none") << qsizetype(0) << qsizetype(3) << QList<qsizetype>{};
        QTest::newRow("fewer than the bound") << qsizetype(2) << qsizetype(3) << QList<qsizetype>{0, 1};
        QTest::newRow("as many as the bound") << qsizetype(3) << qsizetype(3) << QList<qsizetype>{0, 1, 2};
        QTest::newRow("one of many") << qsizetype(9) << qsizetype(1) << QList<qsizetype>{0};
        QTest::newRow("first to last") << qsizetype(10) << qsizetype(4) << QList<qsizetype>{0, 3, 6, 9};
        QTest::newRow("one more than the bound") << qsizetype(4) << qsizetype(3) << QList<qsizetype>{0, 1, 3};
    }
    void spreadSample()
    {
        QFETCH(qsizetype, count);
        QFETCH(qsizetype, bound);
        QTEST(quorvel::app::directory_migration_rules::spreadSample(count, bound), "positions");
    }
};

QUORVEL_TEST_MAIN(TestDirectoryMigrationRules)

#include "tst_directory_migration_rules.moc"
