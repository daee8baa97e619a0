// Renaming the order folders to a new rule: the plan, the renames with the paths stored, the CSV report read back
// field by field, and what happens when the disk or the database refuses half way.
#include "app/data/db/database_helper.h"
#include "app/data/storage/folder_rename_journal.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_service.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;
using quorvel::tests::ScriptedDisk;

namespace {
using Status = OrderFolderMigrationEntryStatus;

// Number first, then the client, joined by "_": 'Acme.7' becomes '7_Acme'.
OrderFolderFormat numberFirst()
{
    return OrderFolderFormat::fromStored(QStringLiteral("orderNumber|clientName|none|none::underscore|dot|dot"));
}

// A CSV line of quoted fields, as the report writes it.
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
            field += u'"';
            ++i;
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u',' && !quoted) {
            fields.append(field);
            field.clear();
        } else {
            field += c;
        }
    }
    fields.append(field);
    return fields;
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString holderOf(const QString &workFolder)
{
    return QFileInfo(workFolder).absolutePath();
}

// One report line as it must read: the nine fields in the header's order.
struct ExpectedLine {
    QStringList fields;
};

} // namespace

class TestOrderFolderMigrationService : public QObject {
    Q_OBJECT
    int m_counter = 0;

    QString nextBase() { return QDir::tempPath() + QStringLiteral("/migration%1").arg(++m_counter); }

private slots:
    // 50 orders that between them reach every status; the report is read back line by line and field by field.
    void fiftyOrders_everyStatus_reportFieldByField()
    {
        OrderFolderWorld world(nextBase());
        auto disk = std::make_shared<ScriptedDisk>();
        const QString catalog = world.catalog();
        QList<ExpectedLine> expected;
        QStringList renamedIds;
        // The line of an order: id, number, client, stored path, its folder's name, then what the test says.
        const auto expect = [&](qint64 id, const QString &number, const QString &client, const QString &path,
                                const QString &newName, const QString &newPath, const QString &status,
                                const QString &message) {
            const QString currentName = path.isEmpty() ? QString() : QFileInfo(holderOf(path)).fileName();
            expected.append({QStringList{QString::number(id), number, client, path, currentName, newName, newPath,
                                         status, message}});
        };
        const auto target = [&](const QString &client, const QString &name) {
            return catalog + u'/' + client + u'/' + name;
        };

        const QString acme = QStringLiteral("Acme");
        const QString nord = QStringLiteral("Studio \"Nord\"");
        const QString lodz = QStringLiteral("Łódź");
        const qint64 acmeId = world.addClient(acme);
        const qint64 nordId = world.addClient(nord);
        const qint64 lodzId = world.addClient(lodz);

        // Renamed: 30 orders of three clients, named by the default rule today.
        const QList<std::pair<qint64, QString>> clients{{acmeId, acme}, {nordId, nord}, {lodzId, lodz}};
        const int counts[] = {15, 8, 7};
        for (int c = 0; c < 3; ++c) {
            for (int number = 1; number <= counts[c]; ++number) {
                const QString client = clients.at(c).second;
                const qint64 id = world.addOrderWithFolder(clients.at(c).first, client, number);
                const QString path = world.storedPaths().last().section(u'|', 1);
                // The rule makes the double quotes of a name into dashes.
                const QString newName = QString::number(number) + u'_' + QString(client).replace(u'"', u'-');
                expect(id, QString::number(number), client, path, newName, target(client, newName),
                       QStringLiteral("renamed"), QStringLiteral("Renamed successfully."));
                renamedIds.append(QString::number(id) + u'|' + target(client, newName) +
                                  QStringLiteral("/Buyer_10.00-18-03-2024"));
            }
        }
        // Skipped: five folders that already follow the rule.
        for (int number = 16; number <= 20; ++number) {
            const QString name = QString::number(number) + QStringLiteral("_Acme");
            const QString path = world.makeOrderFolder(acme, name);
            const qint64 id = world.addOrder(acmeId, number, path);
            expect(id, QString::number(number), acme, path, name, target(acme, name), QStringLiteral("skipped"),
                   QStringLiteral("Already matches format."));
        }
        // Not found: two stored paths whose folders are gone.
        for (int number = 21; number <= 22; ++number) {
            const QString path = target(acme, QStringLiteral("Acme.%1/Buyer_10.00-18-03-2024").arg(number));
            const qint64 id = world.addOrder(acmeId, number, path);
            expect(id, QString::number(number), acme, path, QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Order folder not found on disk."));
        }
        // No stored path: NULL and empty.
        for (const std::optional<QString> &path : {std::optional<QString>(), std::optional<QString>(QString())}) {
            const int number = path ? 24 : 23;
            const qint64 id = world.addOrder(acmeId, number, path);
            expect(id, QString::number(number), acme, QString(), QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Missing order folder path in database."));
        }
        // No metadata to build a name from: a client that is gone, no number, no date.
        {
            const QString path = world.makeOrderFolder(QStringLiteral("Ghost"), QStringLiteral("Ghost.25"));
            const qint64 id = world.addOrder(999, 25, path);
            expect(id, QStringLiteral("25"), QString(), path, QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Missing order metadata to build folder name."));
        }
        {
            const QString path = world.makeOrderFolder(acme, QStringLiteral("Acme.x"));
            const qint64 id = world.addOrder(acmeId, std::nullopt, path);
            expect(id, QString(), acme, path, QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Missing order metadata to build folder name."));
        }
        {
            const QString path = world.makeOrderFolder(acme, QStringLiteral("Acme.27"));
            const qint64 id = world.addOrder(acmeId, 27, path, std::nullopt);
            expect(id, QStringLiteral("27"), acme, path, QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Missing order metadata to build folder name."));
        }
        // A date that is no ISO-8601 text.
        {
            const QString path = world.makeOrderFolder(acme, QStringLiteral("Acme.28"));
            const qint64 id = world.addOrder(acmeId, 28, path, QStringLiteral("18/03/2024"));
            expect(id, QStringLiteral("28"), acme, path, QString(), QString(), QStringLiteral("error"),
                   QStringLiteral("Invalid order date format."));
        }
        // Two orders numbered alike would both become 29_Acme: neither is renamed.
        for (const QString &folder : {QStringLiteral("Acme.29"), QStringLiteral("Acme.29 copy")}) {
            const QString path = world.makeOrderFolder(acme, folder);
            const qint64 id = world.addOrder(acmeId, 29, path);
            expect(id, QStringLiteral("29"), acme, path, QStringLiteral("29_Acme"), target(acme, "29_Acme"),
                   QStringLiteral("error"), QStringLiteral("Target folder name collides with another order."));
        }
        // The new name is taken by a folder of the user's.
        {
            const qint64 id = world.addOrderWithFolder(acmeId, acme, 30);
            QDir().mkpath(target(acme, QStringLiteral("30_Acme")));
            expect(id, QStringLiteral("30"), acme, world.storedPaths().last().section(u'|', 1),
                   QStringLiteral("30_Acme"), target(acme, "30_Acme"), QStringLiteral("error"),
                   QStringLiteral("Destination folder already exists."));
        }
        // Held open by another program: the rename test is refused.
        {
            const qint64 id = world.addOrderWithFolder(acmeId, acme, 31);
            disk->refuseRenamesFrom(target(acme, QStringLiteral("Acme.31")));
            expect(id, QStringLiteral("31"), acme, world.storedPaths().last().section(u'|', 1),
                   QStringLiteral("31_Acme"), target(acme, "31_Acme"), QStringLiteral("error"),
                   QStringLiteral("Access denied or folder is in use."));
        }
        // Stored outside the catalog: never renamed.
        {
            const QString path = world.base() + QStringLiteral("/elsewhere/Acme.32/Buyer_10.00-18-03-2024");
            QDir().mkpath(path);
            const qint64 id = world.addOrder(acmeId, 32, path);
            expect(id, QStringLiteral("32"), acme, path, QStringLiteral("32_Acme"),
                   world.base() + QStringLiteral("/elsewhere/32_Acme"), QStringLiteral("error"),
                   QStringLiteral("Order folder lies outside the orders catalog."));
        }
        // Ready, then refused when it is renamed for real.
        const qint64 refusedId = world.addOrderWithFolder(acmeId, acme, 33);
        const QString refusedPath = world.storedPaths().last().section(u'|', 1);
        expect(refusedId, QStringLiteral("33"), acme, refusedPath, QStringLiteral("33_Acme"), target(acme, "33_Acme"),
               QStringLiteral("failed"),
               QStringLiteral("Failed to rename folder: Cannot rename folder to %1: Permission denied")
                   .arg(target(acme, "33_Acme")));
        // Ready and renamed, but the database refuses its new path: the folder goes back.
        const qint64 unstoredId = world.addOrderWithFolder(acmeId, acme, 34);
        const QString unstoredPath = world.storedPaths().last().section(u'|', 1);
        world.file().exec(QStringLiteral("CREATE TRIGGER refuse_path BEFORE UPDATE OF sciezka_katalogu ON zlecenie "
                                         "WHEN NEW.id = %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                              .arg(unstoredId));
        expect(unstoredId, QStringLiteral("34"), acme, unstoredPath, QStringLiteral("34_Acme"), target(acme, "34_Acme"),
               QStringLiteral("failed"), QString());
        // A deleted order is left out.
        world.addOrderWithFolder(acmeId, acme, 35);
        world.file().exec(QStringLiteral("UPDATE zlecenie SET is_deleted = 1 WHERE numer_zlecenia = 35"));
        QCOMPARE(expected.size(), 50);

        OrderFolderMigrationService service(DatabaseHelper::instance(), disk);
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        QCOMPARE(plan.entries.size(), 50);
        QCOMPARE(plan.readyCount, 32);
        QCOMPARE(plan.skippedCount, 5);
        QCOMPARE(plan.errorCount, 13);
        QCOMPARE(plan.issues.size(), 13);
        // Nothing lasting happened: every folder is where it was, no test name is left.
        QVERIFY(QFileInfo(holderOf(refusedPath)).isDir());
        QVERIFY(!QFileInfo::exists(target(acme, "1_Acme")));
        for (const QString &folder : world.orderFolders())
            QVERIFY2(!folder.contains(QLatin1String("__quorvel_probe_")), qPrintable(folder));

        disk->refuseRenamesFrom(holderOf(refusedPath));
        QList<std::pair<int, int>> progress;
        const OrderFolderMigrationResult result = await(
            service.migrate(plan, [&progress](int done, int total) { progress.append(std::make_pair(done, total)); }));
        QCOMPARE(result.renamedCount, 30);
        QCOMPARE(result.skippedCount, 5);
        QCOMPARE(result.failedCount, 15);
        QCOMPARE(result.issues.size(), 15);
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last(), std::make_pair(32, 32));

        // The report: in the catalog, named by the time, the header and one line per order in the plan's order.
        QVERIFY(result.reportPath);
        QCOMPARE(QFileInfo(*result.reportPath).absolutePath(), catalog);
        QVERIFY(QFileInfo(*result.reportPath)
                    .fileName()
                    .contains(QRegularExpression(QStringLiteral("^folder_migration_report_\\d{8}_\\d{6}\\.csv$"))));
        const QString report = readAll(*result.reportPath);
        QVERIFY(report.endsWith(u'\n'));
        const QStringList lines = report.chopped(1).split(u'\n');
        QCOMPARE(lines.first(), QStringLiteral("order_id,order_number,client_name,current_path,current_root,new_root,"
                                               "new_root_path,status,message"));
        QCOMPARE(lines.size(), 51);
        const QStringList header = lines.first().split(u',');
        for (int row = 0; row < 50; ++row) {
            const QString &line = lines.at(row + 1);
            QVERIFY2(line.startsWith(u'"') && line.endsWith(u'"'), qPrintable(line));
            const QStringList fields = csvFields(line);
            QCOMPARE(fields.size(), 9);
            for (int column = 0; column < 9; ++column) {
                const QString want = expected.at(row).fields.at(column);
                // The database's own words for the refused path are its own; the start is ours.
                if (column == 8 && want.isEmpty()) {
                    QVERIFY2(fields.at(8).startsWith(QLatin1String("Failed to rename folder: ")) &&
                                 fields.at(8).contains(QLatin1String("disk I/O error")),
                             qPrintable(fields.at(8)));
                    continue;
                }
                QVERIFY2(fields.at(column) == want, qPrintable(QStringLiteral("line %1, %2: \"%3\", expected \"%4\"")
                                                                   .arg(row + 2)
                                                                   .arg(header.at(column), fields.at(column), want)));
            }
        }
        // A double quote inside a field is doubled within its quotes.
        QVERIFY(report.contains(QStringLiteral(",\"Studio \"\"Nord\"\"\",")));

        // The database names every renamed folder by its new path; the others keep theirs.
        const QStringList stored = world.storedPaths();
        for (const QString &row : renamedIds)
            QVERIFY2(stored.contains(row), qPrintable(row));
        QVERIFY(stored.contains(QString::number(refusedId) + u'|' + refusedPath));
        QVERIFY(stored.contains(QString::number(unstoredId) + u'|' + unstoredPath));
        // The folder whose path was not stored is back under its old name.
        QVERIFY(QFileInfo(unstoredPath).isDir());
        QVERIFY(!QFileInfo::exists(target(acme, "34_Acme")));
        QVERIFY(!QFileInfo::exists(FolderRenameJournal(OrderFolderMigrationService::journalPathFor(
                                                           DatabaseHelper::instance().databaseFilePath()))
                                       .path()));
    }

    // The rule orderNumber, clientName with dots: 'Acme.7' becomes '7.Acme', and its report line says so.
    void oneOrder_reportLine()
    {
        OrderFolderWorld world(nextBase());
        const qint64 id = world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 7);
        const QString oldPath = world.catalog() + QStringLiteral("/Acme/Acme.7/Buyer_10.00-18-03-2024");
        OrderFolderMigrationService service(DatabaseHelper::instance());
        const OrderFolderMigrationResult result = await(service.migrate(await(service.analyze(
            OrderFolderFormat::fromStored(QStringLiteral("orderNumber|clientName|none|none::dot|dot|dot"))))));
        QVERIFY(result.reportPath);
        const QStringList lines = readAll(*result.reportPath).split(u'\n');
        QCOMPARE(lines.at(1), QStringLiteral("\"%1\",\"7\",\"Acme\",\"%2\",\"Acme.7\",\"7.Acme\",\"%3\",\"renamed\","
                                             "\"Renamed successfully.\"")
                                  .arg(id)
                                  .arg(oldPath, world.catalog() + QStringLiteral("/Acme/7.Acme")));
        QCOMPARE(world.storedPaths(), QStringList{QString::number(id) + u'|' + world.catalog() +
                                                  QStringLiteral("/Acme/7.Acme/Buyer_10.00-18-03-2024")});
        QCOMPARE(world.disagreements(), QStringList());
    }

    // Client and folder names that a spreadsheet would run as formulas are written with an apostrophe before them;
    // the order's numbers stay numbers.
    void reportLine_defusesFormulasInNames()
    {
        OrderFolderWorld world(nextBase());
        const QString client = QStringLiteral("=SUM(A1)");
        const qint64 id = world.addOrderWithFolder(world.addClient(client), client, 7);
        const QString oldPath = world.catalog() + QStringLiteral("/=SUM(A1)/=SUM(A1).7/Buyer_10.00-18-03-2024");
        OrderFolderMigrationService service(DatabaseHelper::instance());
        const OrderFolderMigrationResult result = await(service.migrate(await(service.analyze(
            OrderFolderFormat::fromStored(QStringLiteral("clientName|orderNumber|none|none::underscore|dot|dot"))))));
        QVERIFY(result.reportPath);
        const QStringList lines = readAll(*result.reportPath).split(u'\n');
        QCOMPARE(lines.at(1), QStringLiteral("\"%1\",\"7\",\"'=SUM(A1)\",\"%2\",\"'=SUM(A1).7\",\"'=SUM(A1)_7\",\"%3\","
                                             "\"renamed\",\"Renamed successfully.\"")
                                  .arg(id)
                                  .arg(oldPath, world.catalog() + QStringLiteral("/=SUM(A1)/=SUM(A1)_7")));
        QCOMPARE(world.disagreements(), QStringList());
    }

    // A folder renamed while storing its new path failed goes back under its old name, tried again when refused;
    // one that still cannot go back is named in the report, and the next start has the database take its new name.
    void pathNotStored_folderGoesBack_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("stranded");
        QTest::newRow("back at once") << 0 << false;
        QTest::newRow("back at the second try") << 1 << false;
        QTest::newRow("cannot go back") << -1 << true;
    }
    void pathNotStored_folderGoesBack()
    {
        QFETCH(int, refusals);
        QFETCH(bool, stranded);
        OrderFolderWorld world(nextBase());
        auto disk = std::make_shared<ScriptedDisk>();
        const qint64 client = world.addClient(QStringLiteral("Acme"));
        world.addOrderWithFolder(client, QStringLiteral("Acme"), 1);
        const qint64 refused = world.addOrderWithFolder(client, QStringLiteral("Acme"), 2);
        world.file().exec(QStringLiteral("CREATE TRIGGER refuse_path BEFORE UPDATE OF sciezka_katalogu ON zlecenie "
                                         "WHEN NEW.id = %1 BEGIN SELECT RAISE(ABORT, 'disk I/O error'); END")
                              .arg(refused));
        const QString oldFolder = world.catalog() + QStringLiteral("/Acme/Acme.2");
        const QString newFolder = world.catalog() + QStringLiteral("/Acme/2_Acme");

        OrderFolderMigrationService service(DatabaseHelper::instance(), disk);
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        QCOMPARE(plan.readyCount, 2);
        disk->refuseRenamesOnto(oldFolder, refusals);
        const OrderFolderMigrationResult result = await(service.migrate(plan));

        QCOMPARE(result.renamedCount, 1);
        QCOMPARE(result.failedCount, 1);
        QCOMPARE(result.entries.at(0).status, Status::renamed);
        QCOMPARE(result.entries.at(1).status, Status::failed);
        const QString message = result.entries.at(1).message;
        QVERIFY2(message.startsWith(QLatin1String("Failed to rename folder: ")) &&
                     message.contains(QLatin1String("disk I/O error")),
                 qPrintable(message));
        QCOMPARE(message.endsWith(QStringLiteral(". The folder could not be renamed back: it keeps the name %1, which "
                                                 "the database takes at the next start.")
                                      .arg(newFolder)),
                 stranded);
        QCOMPARE(readAll(*result.reportPath).contains(newFolder + QStringLiteral(", which the database takes")),
                 stranded);
        QCOMPARE(world.storedPaths().at(0).section(u'|', 1),
                 world.catalog() + QStringLiteral("/Acme/1_Acme/Buyer_10.00-18-03-2024"));
        QCOMPARE(world.storedPaths().at(1).section(u'|', 1), oldFolder + QStringLiteral("/Buyer_10.00-18-03-2024"));
        QCOMPARE(QFileInfo(oldFolder).isDir(), !stranded);
        QCOMPARE(QFileInfo(newFolder).isDir(), stranded);

        // The next start (or the next plan) has the database name the folder where it is.
        world.file().exec(QStringLiteral("DROP TRIGGER refuse_path"));
        QCOMPARE(await(service.recoverInterruptedRenames()).size(), 0);
        QCOMPARE(world.storedPaths().at(1).section(u'|', 1),
                 (stranded ? newFolder : oldFolder) + QStringLiteral("/Buyer_10.00-18-03-2024"));
        QCOMPARE(world.disagreements(), QStringList());
    }

    // The renames outlast a power cut before the journal that would repair them goes: the journal's folder is
    // flushed once it lists them, their client folder before the journal is emptied; when that flush fails the journal
    // stays, and the next start finds disk and database agreeing.
    void renamesAreFlushedBeforeTheJournalGoes_data()
    {
        QTest::addColumn<bool>("flushFails");
        QTest::newRow("flushed") << false;
        QTest::newRow("flush fails") << true;
    }
    void renamesAreFlushedBeforeTheJournalGoes()
    {
        QFETCH(bool, flushFails);
        OrderFolderWorld world(nextBase());
        auto disk = std::make_shared<ScriptedDisk>();
        const qint64 client = world.addClient(QStringLiteral("Acme"));
        world.addOrderWithFolder(client, QStringLiteral("Acme"), 1);
        world.addOrderWithFolder(client, QStringLiteral("Acme"), 2);
        const QString clientFolder = world.catalog() + QStringLiteral("/Acme");
        const QString journal =
            OrderFolderMigrationService::journalPathFor(DatabaseHelper::instance().databaseFilePath());
        OrderFolderMigrationService service(DatabaseHelper::instance(), disk);
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        if (flushFails)
            disk->failSyncsOf(clientFolder);
        const int flushedBefore = int(disk->syncedFolders().size());
        const OrderFolderMigrationResult result = await(service.migrate(plan));

        QCOMPARE(result.renamedCount, 2);
        const QStringList flushed = disk->syncedFolders().mid(flushedBefore);
        QCOMPARE(flushed.first(), QFileInfo(journal).absolutePath());
        QCOMPARE(flushed.contains(clientFolder), !flushFails);
        QCOMPARE(QFileInfo::exists(journal), flushFails);
        QCOMPARE(await(service.recoverInterruptedRenames()).size(), 0);
        QCOMPARE(world.disagreements(), QStringList());
        QVERIFY(!QFileInfo::exists(journal));
    }

    // A folder refused its rename while the database had already taken its new path: the old path goes back, and
    // when the database refuses that too, the next start puts it right.
    void renameRefused_databaseTakesTheOldPathBack_data()
    {
        QTest::addColumn<bool>("refuseOldPath");
        QTest::newRow("taken back at once") << false;
        QTest::newRow("taken back at the next start") << true;
    }
    void renameRefused_databaseTakesTheOldPathBack()
    {
        QFETCH(bool, refuseOldPath);
        OrderFolderWorld world(nextBase());
        auto disk = std::make_shared<ScriptedDisk>();
        const qint64 id = world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        const QString oldPath = world.catalog() + QStringLiteral("/Acme/Acme.1/Buyer_10.00-18-03-2024");
        OrderFolderMigrationService service(DatabaseHelper::instance(), disk);
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        disk->refuseRenamesFrom(world.catalog() + QStringLiteral("/Acme/Acme.1"));
        if (refuseOldPath)
            world.file().exec(QStringLiteral("CREATE TRIGGER refuse_old BEFORE UPDATE OF sciezka_katalogu ON zlecenie "
                                             "WHEN NEW.sciezka_katalogu = '%1' BEGIN SELECT RAISE(ABORT, 'disk I/O "
                                             "error'); END")
                                  .arg(oldPath));
        const OrderFolderMigrationResult result = await(service.migrate(plan));
        QCOMPARE(result.entries.first().status, Status::failed);
        QVERIFY(result.entries.first().message.startsWith(QLatin1String("Failed to rename folder: Cannot rename")));
        QCOMPARE(result.entries.first().message.endsWith(QLatin1String("it does so at the next start.")),
                 refuseOldPath);
        QCOMPARE(world.disagreements().isEmpty(), !refuseOldPath);

        if (refuseOldPath)
            world.file().exec(QStringLiteral("DROP TRIGGER refuse_old"));
        await(service.recoverInterruptedRenames());
        QCOMPARE(world.storedPaths(), QStringList{QString::number(id) + u'|' + oldPath});
        QCOMPARE(world.disagreements(), QStringList());
    }

    // The rename test puts each folder back, trying again when refused; a folder it cannot put back is named in the
    // plan and put back later.
    void renameTest_putsTheFolderBack_data()
    {
        QTest::addColumn<int>("refusals");
        QTest::addColumn<bool>("stranded");
        QTest::newRow("back at once") << 0 << false;
        QTest::newRow("back at the third try") << 2 << false;
        QTest::newRow("cannot go back") << -1 << true;
    }
    void renameTest_putsTheFolderBack()
    {
        QFETCH(int, refusals);
        QFETCH(bool, stranded);
        OrderFolderWorld world(nextBase());
        auto disk = std::make_shared<ScriptedDisk>();
        world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        const QString folder = world.catalog() + QStringLiteral("/Acme/Acme.1");
        disk->refuseRenamesOnto(folder, refusals);

        OrderFolderMigrationService service(DatabaseHelper::instance(), disk);
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        const OrderFolderMigrationEntry &entry = plan.entries.first();
        QCOMPARE(entry.status, stranded ? Status::error : Status::ready);
        QCOMPARE(QFileInfo(folder).isDir(), !stranded);
        if (stranded) {
            QCOMPARE(world.orderFolders().size(), 1);
            const QString probe = world.catalog() + u'/' + world.orderFolders().first();
            QVERIFY2(probe.contains(QLatin1String("/Acme/Acme.1__quorvel_probe_")), qPrintable(probe));
            QCOMPARE(entry.message,
                     QStringLiteral("The rename test could not put the folder back; it is now named %1.").arg(probe));
            QCOMPARE(plan.issues.first().message, entry.message);
        }

        disk->refuseRenamesOnto(folder, 0);
        await(service.recoverInterruptedRenames());
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(world.disagreements(), QStringList());
    }

    // Every rename stays in the folder that holds the order folder, inside the catalog: stored paths that lead
    // elsewhere are reported and left alone, and so is a plan that names a destination elsewhere.
    void renamesStayInsideTheCatalog_data()
    {
        QTest::addColumn<QString>("storedPath");
        QTest::newRow("outside the catalog") << QStringLiteral("{base}/elsewhere/Acme.1/Buyer_10.00-18-03-2024");
        QTest::newRow("the client folder as order folder") << QStringLiteral("{catalog}/Acme/Buyer_10.00-18-03-2024");
        QTest::newRow("the catalog as order folder") << QStringLiteral("{catalog}/Buyer_10.00-18-03-2024");
        QTest::newRow("out through ..") << QStringLiteral("{catalog}/Acme/../../../elsewhere/Acme.1/Buyer");
    }
    void renamesStayInsideTheCatalog()
    {
        QFETCH(QString, storedPath);
        OrderFolderWorld world(nextBase());
        const QString path = QString(storedPath)
                                 .replace(QLatin1String("{base}"), world.base())
                                 .replace(QLatin1String("{catalog}"), world.catalog());
        QDir().mkpath(path);
        world.addOrder(world.addClient(QStringLiteral("Acme")), 1, path);
        const QString before = QDir(world.base()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u',');

        OrderFolderMigrationService service(DatabaseHelper::instance());
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        QCOMPARE(plan.entries.first().status, Status::error);
        QCOMPARE(plan.entries.first().message, QStringLiteral("Order folder lies outside the orders catalog."));
        const OrderFolderMigrationResult result = await(service.migrate(plan));
        QCOMPARE(result.renamedCount, 0);
        QVERIFY(QFileInfo(QDir::cleanPath(path)).isDir());
        QCOMPARE(QDir(world.base()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).join(u','), before);
    }

    // The new name is made a folder name as order creation makes it: a name Windows keeps for a device is refused.
    void deviceName_isNoFolderName()
    {
        OrderFolderWorld world(nextBase());
        world.addOrderWithFolder(world.addClient(QStringLiteral("CON")), QStringLiteral("CON"), 1);
        OrderFolderMigrationService service(DatabaseHelper::instance());
        const OrderFolderMigrationPlan plan = await(service.analyze(OrderFolderFormat::defaultFormat()));
        QCOMPARE(plan.entries.first().status, Status::error);
        QCOMPARE(plan.entries.first().message, QStringLiteral("Invalid folder name for the order: \"CON.1\""));
        QCOMPARE(plan.entries.first().newFolderName, QString());
    }

    void tamperedPlan_isRefusedByTheMigration()
    {
        OrderFolderWorld world(nextBase());
        world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        OrderFolderMigrationService service(DatabaseHelper::instance());
        OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        QCOMPARE(plan.readyCount, 1);
        plan.entries[0].newFolderPath = world.base() + QStringLiteral("/elsewhere");
        const OrderFolderMigrationResult result = await(service.migrate(plan));
        QCOMPARE(result.entries.first().status, Status::failed);
        QCOMPARE(result.entries.first().message,
                 QStringLiteral("Failed to rename folder: Folder outside the orders catalog refused"));
        QVERIFY(QFileInfo(world.catalog() + QStringLiteral("/Acme/Acme.1")).isDir());
        QVERIFY(!QFileInfo::exists(world.base() + QStringLiteral("/elsewhere")));
    }

    // A folder made at the new name after the plan was built is never replaced by the rename.
    void destinationMadeAfterThePlan_isNotReplaced()
    {
        OrderFolderWorld world(nextBase());
        world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        OrderFolderMigrationService service(DatabaseHelper::instance());
        const OrderFolderMigrationPlan plan = await(service.analyze(numberFirst()));
        QCOMPARE(plan.readyCount, 1);
        QDir().mkpath(world.catalog() + QStringLiteral("/Acme/1_Acme"));
        const OrderFolderMigrationResult result = await(service.migrate(plan));
        QCOMPARE(result.entries.first().status, Status::failed);
        QVERIFY2(result.entries.first().message.endsWith(QLatin1String("File exists")),
                 qPrintable(result.entries.first().message));
        QVERIFY(QFileInfo(world.catalog() + QStringLiteral("/Acme/Acme.1/Buyer_10.00-18-03-2024")).isDir());
    }

    // What a process that ended half way left in the journal: the database comes to name each order folder where it
    // is, and a folder left under the rename test's name goes back.
    void recovery_leavesDatabaseAndDiskAgreeing_data()
    {
        QTest::addColumn<bool>("renamed");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("probe");
        QTest::addColumn<QString>("folderAfter"); // "old" or "new"
        QTest::newRow("renamed, path not stored") << true << false << false << "new";
        QTest::newRow("renamed, path stored") << true << true << false << "new";
        QTest::newRow("path stored, not renamed") << false << true << false << "old";
        QTest::newRow("neither yet") << false << false << false << "old";
        QTest::newRow("left under the test name") << true << false << true << "old";
    }
    void recovery_leavesDatabaseAndDiskAgreeing()
    {
        QFETCH(bool, renamed);
        QFETCH(bool, stored);
        QFETCH(bool, probe);
        QFETCH(QString, folderAfter);
        OrderFolderWorld world(nextBase());
        const qint64 id = world.addOrderWithFolder(world.addClient(QStringLiteral("Acme")), QStringLiteral("Acme"), 1);
        const QString oldFolder = world.catalog() + QStringLiteral("/Acme/Acme.1");
        const QString newFolder =
            world.catalog() +
            (probe ? QStringLiteral("/Acme/Acme.1__quorvel_probe_20240318_100000") : QStringLiteral("/Acme/1_Acme"));
        PendingFolderRename rename;
        if (!probe)
            rename.orderId = id;
        rename.from = oldFolder;
        rename.to = newFolder;
        const FolderRenameJournal journal(
            OrderFolderMigrationService::journalPathFor(DatabaseHelper::instance().databaseFilePath()));
        journal.write({rename});
        if (renamed)
            QVERIFY(QDir().rename(oldFolder, newFolder));
        if (stored)
            world.file().exec(
                QStringLiteral("UPDATE zlecenie SET sciezka_katalogu = '%1/Buyer_10.00-18-03-2024'").arg(newFolder));

        OrderFolderMigrationService service(DatabaseHelper::instance());
        QCOMPARE(await(service.recoverInterruptedRenames()).size(), 0);
        const QString folder = folderAfter == QLatin1String("old") ? oldFolder : newFolder;
        QVERIFY(QFileInfo(folder).isDir());
        QCOMPARE(world.storedPaths(), QStringList{QString::number(id) + u'|' + folder + "/Buyer_10.00-18-03-2024"});
        QCOMPARE(world.disagreements(), QStringList());
        QVERIFY(!QFileInfo::exists(journal.path()));
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderMigrationService)

#include "tst_order_folder_migration_service.moc"
