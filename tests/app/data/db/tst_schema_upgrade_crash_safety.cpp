// A start killed while it upgrades an older file: the upgrade is one transaction, so the file stays as it was (its
// version, its schema and its rows), and the next start upgrades it again from the beginning.

#include "app/core/detached_task.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/schema_upgrade_progress.h"
#include "tests/support/app_usage_register.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <cstdio>
#include <cstring>

using namespace quorvel::app;
using quorvel::tests::AppUsageRegister;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

namespace {

const char *const kChildFlag = "--upgrading-child";

// What the file holds, read through SQLite beside the code under test: its version, its schema, and its rows of
// usage and orders.
QStringList contentsOf(const SqliteFile &file)
{
    QStringList contents{QStringLiteral("version ") + file.scalar(QStringLiteral("PRAGMA user_version"))};
    contents += file.rows(QStringLiteral("SELECT type, name, sql FROM sqlite_master ORDER BY type, name"));
    contents += file.rows(QStringLiteral("SELECT * FROM app_usage_daily ORDER BY id"));
    contents += file.rows(QStringLiteral("SELECT id, klient_id FROM zlecenie ORDER BY id"));
    return contents;
}

// The child: a start that opens the file of `folder` and is held, its upgrade's transaction open, once `holdAt`
// steps of the upgrade are behind; it says so on its standard output and waits to be killed.
int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = QString::fromLocal8Bit(argv[2]);
    const int holdAt = QByteArray(argv[3]).toInt();
    DatabaseHelper &helper = DatabaseHelper::instance();
    helper.setDatabasePath(folder);
    SchemaUpgradeProgress &progress = helper.upgradeProgress();
    // On the database's thread, inside the upgrade.
    QObject::connect(
        &progress, &SchemaUpgradeProgress::advanced, &progress,
        [holdAt](int done, int) {
            if (done != holdAt)
                return;
            std::fputs("held\n", stdout);
            std::fflush(stdout);
            for (;;)
                QThread::sleep(1);
        },
        Qt::DirectConnection);
    runDetached(helper.database());
    return app.exec();
}

} // namespace

class TestSchemaUpgradeCrashSafety : public QObject {
    Q_OBJECT
    int m_counter = 0;

private slots:
    void killedDuringUpgrade_leavesFileAsItWas_data()
    {
        QTest::addColumn<int>("holdAt"); // steps behind when the start is killed, of the 6 from version 6
        QTest::newRow("as it begins") << 0;
        QTest::newRow("after the first totals table") << 1;
        QTest::newRow("after three totals tables") << 3;
        QTest::newRow("after the orders' day totals") << 5;
        QTest::newRow("after every step, before the commit") << 6;
    }

    void killedDuringUpgrade_leavesFileAsItWas()
    {
        QFETCH(int, holdAt);
        const QString folder = QDir::tempPath() + QStringLiteral("/killed%1").arg(++m_counter);
        DatabaseHelper helper;
        helper.setDatabasePath(folder);
        await(helper.database());
        await(helper.closeConnection());
        const SqliteFile file(helper.databaseFilePath());
        file.exec(quorvel::tests::kDropAppUsageTotals + QStringLiteral("PRAGMA user_version = 6;"));
        AppUsageRegister::write(file);
        const QStringList before = contentsOf(file);

        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QString::fromLatin1(kChildFlag), folder, QString::number(holdAt)});
        QVERIFY(child.waitForStarted());
        QVERIFY2(child.waitForReadyRead(60000), qPrintable(child.readAllStandardError()));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("held\n"));
        child.kill();
        QVERIFY(child.waitForFinished());
        // Killed with changes of the upgrade under way (once a step has run): the journal that undoes them is left.
        QCOMPARE(QFileInfo::exists(file.path() + QStringLiteral("-journal")), holdAt > 0);

        // The file as it was, once the next reader has undone what was under way: still version 6, without totals.
        QCOMPARE(contentsOf(file), before);

        // The next start upgrades it again.
        QStringList heard;
        connect(&helper.upgradeProgress(), &SchemaUpgradeProgress::advanced, this,
                [&heard](int done, int total) { heard.append(QStringLiteral("%1/%2").arg(done).arg(total)); });
        await(helper.database());
        QCOMPARE(file.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(AppUsageRegister::storedTotals(file), AppUsageRegister::groupedTotals(file));
        QTRY_COMPARE(heard.value(heard.size() - 1), QStringLiteral("6/6"));
        QCOMPARE(heard.first(), QStringLiteral("0/6"));
        await(helper.closeConnection());
    }
};

QUORVEL_TEST_MAIN_WITH_CHILD(TestSchemaUpgradeCrashSafety, argc == 4 && std::strcmp(argv[1], kChildFlag) == 0, runChild)
#include "tst_schema_upgrade_crash_safety.moc"
