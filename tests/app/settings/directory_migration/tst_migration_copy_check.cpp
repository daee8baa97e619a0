// Whether the place picked for the orders folder holds the client and order folders that the stored paths will point
// to once they are rewritten, with real folders in a temporary folder.
#include "app/settings/directory_migration/migration_copy_check.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace quorvel::app;

class TestMigrationCopyCheck : public QObject {
    Q_OBJECT

private slots:
    // One client folder and one order's work folder move from old/Orders to new/Orders; folders are given relative
    // to the two orders folders.
    void missing_data()
    {
        QTest::addColumn<QStringList>("atOld");
        QTest::addColumn<QStringList>("atNew");
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("missing");

        const QString work = QStringLiteral("Acme/Acme.7/Buyer");
        QTest::newRow("whole copy") << QStringList{work} << QStringList{work} << "" << 0;
        QTest::newRow("no copy") << QStringList{work} << QStringList{} << "Acme" << 2;
        QTest::newRow("copy without the order")
            << QStringList{work} << QStringList{QStringLiteral("Acme")} << work << 1;
        // An order folder gone from where it was has nothing to be copied: the move is not held up by it.
        QTest::newRow("order folder gone before")
            << QStringList{QStringLiteral("Acme")} << QStringList{QStringLiteral("Acme")} << "" << 0;
        // The old orders folder gone altogether (moved away, or its drive unplugged): every folder must be there.
        QTest::newRow("old orders folder gone, whole copy") << QStringList() << QStringList{work} << "" << 0;
        QTest::newRow("old orders folder gone, copy without the order")
            << QStringList() << QStringList{QStringLiteral("Acme")} << work << 1;
    }
    void missing()
    {
        QFETCH(QStringList, atOld);
        QFETCH(QStringList, atNew);
        QFETCH(QString, first);
        QTemporaryDir base;
        const QString oldFolder = base.filePath(QStringLiteral("old/Orders"));
        const QString newFolder = base.filePath(QStringLiteral("new/Orders"));
        for (const QString &folder : atOld)
            QVERIFY(QDir().mkpath(oldFolder + QLatin1Char('/') + folder));
        for (const QString &folder : atNew)
            QVERIFY(QDir().mkpath(newFolder + QLatin1Char('/') + folder));
        const auto moved = [&](const QString &relative) {
            return MovedFolder{oldFolder + QLatin1Char('/') + relative, newFolder + QLatin1Char('/') + relative};
        };
        FoldersToMove folders;
        folders.clients = {moved(QStringLiteral("Acme"))};
        folders.orders = {moved(QStringLiteral("Acme/Acme.7/Buyer"))};

        const MigrationCopyCheck::Missing found = MigrationCopyCheck::missing(folders, oldFolder);
        QCOMPARE(found.first, first.isEmpty() ? QString() : newFolder + QLatin1Char('/') + first);
        QTEST(found.missing, "missing");
        QCOMPARE(found.checked, 2);
    }

    // "That location is already in use": the picked place is the orders folder in use only when the file system
    // takes it for that folder. Letter case counts here, as it does on this system's drives; links are followed. The
    // orders folder in use is usb2/Orders; every path is relative to a temporary folder.
    void locate_inUse_data()
    {
        QTest::addColumn<QStringList>("folders"); // made before the pick
        QTest::addColumn<QString>("link");        // "name>target": a link made before the pick; empty: none
        QTest::addColumn<QString>("picked");
        QTest::addColumn<bool>("inUse");

        const QStringList both{QStringLiteral("usb2/Orders"), QStringLiteral("USB2/Orders")};
        const QStringList ours{QStringLiteral("usb2/Orders")};
        QTest::newRow("same folder") << ours << ""
                                     << "usb2/Orders" << true;
        QTest::newRow("same folder, trailing separators") << ours << ""
                                                          << "usb2/Orders//" << true;
        QTest::newRow("the drive holding it") << ours << ""
                                              << "usb2" << true;
        QTest::newRow("other letter case, both folders there") << both << ""
                                                               << "USB2/Orders" << false;
        QTest::newRow("other letter case, the other drive") << both << ""
                                                            << "USB2" << false;
        QTest::newRow("other letter case, not made yet") << ours << ""
                                                         << "USB2/Orders" << false;
        QTest::newRow("other letter case of the name") << QStringList{"usb2/Orders", "usb2/orders"} << ""
                                                       << "usb2/orders" << false;
        QTest::newRow("same folder through a link") << ours << "stick>usb2"
                                                    << "stick/Orders" << true;
        QTest::newRow("the drive through a link") << ours << "stick>usb2"
                                                  << "stick" << true;
        QTest::newRow("link to the other folder") << both << "stick>USB2"
                                                  << "stick/Orders" << false;
    }
    void locate_inUse()
    {
        QFETCH(QStringList, folders);
        QFETCH(QString, link);
        QFETCH(QString, picked);
        QTemporaryDir base;
        for (const QString &folder : folders)
            QVERIFY(QDir().mkpath(base.filePath(folder)));
        if (!link.isEmpty()) {
            const QStringList ends = link.split(QLatin1Char('>'));
            QVERIFY(QFile::link(base.filePath(ends.at(1)), base.filePath(ends.at(0))));
        }
        const MigrationCopyCheck::Place place =
            MigrationCopyCheck::locate(base.filePath(picked), base.filePath(QStringLiteral("usb2/Orders")));
        QTEST(place.inUse, "inUse");
    }
};

QUORVEL_TEST_MAIN(TestMigrationCopyCheck)

#include "tst_migration_copy_check.moc"
