// Whether the place picked for the orders folder holds the client and order folders that the stored paths will point
// to once they are rewritten, with real folders in a temporary folder.
#include "app/settings/directory_migration/migration_copy_check.h"
#include "tests/support/test_environment.h"

#include <QDir>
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
};

QUORVEL_TEST_MAIN(TestMigrationCopyCheck)

#include "tst_migration_copy_check.moc"
