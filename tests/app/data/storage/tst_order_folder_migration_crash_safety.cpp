// Killed processes: a migration of 200 order folders killed at random moments. After each kill the program's start
// (its recovery of interrupted renames) must leave every order's stored path naming a folder that exists, and no folder
// in a client folder under a name that no order's stored path lies in.
#include "app/data/db/database_helper.h"
#include "app/data/storage/folder_rename_journal.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_service.h"
#include "tests/support/await.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/test_environment.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::OrderFolderWorld;

namespace {

const QString kChildFlag = QStringLiteral("--child");
constexpr int kClients = 4;
constexpr int kOrdersPerClient = 50;
constexpr int kKillPoints = 25;
// The child renames the folders back and forth for this long at most before it is killed.
constexpr int kLongestRunMs = 400;

// The two rules the child switches between, so that every round renames all 200 folders.
OrderFolderFormat ruleOfRound(int round)
{
    return OrderFolderFormat::fromStored(round % 2
                                             ? QStringLiteral("orderNumber|clientName|none|none::underscore|dot|dot")
                                             : QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
}

// The child: plans and carries out migrations to the two rules in turn until it is killed.
QCoro::Task<> childLoop()
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    co_await helper.database();
    OrderFolderMigrationService service(helper);
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int round = 1;; ++round) {
        const OrderFolderFormat rule = ruleOfRound(round);
        const OrderFolderMigrationPlan plan = co_await service.analyze(rule);
        co_await service.migrate(plan);
    }
}

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString base = QString::fromLocal8Bit(argv[2]);
    DatabaseHelper::instance().setDatabasePath(base + QStringLiteral("/db"));
    childLoop();
    return app.exec();
}

} // namespace

class TestOrderFolderMigrationCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedDuringMigration_startLeavesDatabaseAndDiskAgreeing()
    {
        const QString base = QDir::tempPath() + QStringLiteral("/crash");
        OrderFolderWorld world(base);
        for (int c = 0; c < kClients; ++c) {
            const QString client = QStringLiteral("Client %1").arg(c + 1);
            const qint64 id = world.addClient(client);
            for (int number = 1; number <= kOrdersPerClient; ++number)
                world.addOrderWithFolder(id, client, number);
        }
        QCOMPARE(world.orderFolders().size(), kClients * kOrdersPerClient);
        const FolderRenameJournal journal(
            OrderFolderMigrationService::journalPathFor(DatabaseHelper::instance().databaseFilePath()));
        // The parent's helper lets the file go while the children work on it.
        await(DatabaseHelper::instance().closeConnection());

        int killedWhileWorking = 0;
        int leftApart = 0;
        int leftWithJournal = 0;
        for (int point = 0; point < kKillPoints; ++point) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {kChildFlag, base});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(30000), qPrintable(child.readAllStandardError()));
            QThread::usleep(QRandomGenerator::global()->bounded(kLongestRunMs * 1000));
            killedWhileWorking += child.state() == QProcess::Running ? 1 : 0;
            child.kill();
            QVERIFY(child.waitForFinished());

            leftApart += world.disagreements().isEmpty() ? 0 : 1;
            leftWithJournal += QFileInfo::exists(journal.path()) ? 1 : 0;
            // What the program does at its next start.
            OrderFolderMigrationService service(DatabaseHelper::instance());
            QCOMPARE(await(service.recoverInterruptedRenames()).size(), 0);
            await(DatabaseHelper::instance().closeConnection());

            const QStringList disagreements = world.disagreements();
            QVERIFY2(disagreements.isEmpty(),
                     qPrintable(QStringLiteral("after kill %1: ").arg(point) + disagreements.join(u'\n')));
            QCOMPARE(world.orderFolders().size(), kClients * kOrdersPerClient);
            QVERIFY(!QFileInfo::exists(journal.path()));
        }
        QCOMPARE(killedWhileWorking, kKillPoints);
        qInfo("%d kill points tried during migrations of %d folders: %d left renames listed unfinished, %d of them "
              "left the database and the disk apart until the start put them right; every one agreed after the start",
              kKillPoints, kClients * kOrdersPerClient, leftWithJournal, leftApart);
    }
};

QUORVEL_TEST_MAIN_WITH_CHILD(TestOrderFolderMigrationCrashSafety,
                             argc == 3 && QString::fromLocal8Bit(argv[1]) == kChildFlag, runChild)

#include "tst_order_folder_migration_crash_safety.moc"
