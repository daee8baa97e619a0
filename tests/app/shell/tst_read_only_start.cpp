// A start on a register that cannot be written (its file or its drive read-only): the start says so with Retry
// before anything is shown, even when the file needs no upgrade; the error log, which could not be opened on that
// drive, is opened once Retry finds the drive writable.

#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/shell/application_main.h"
#include "app/shell/my_app.h"
#include "app/shell/startup_trouble_view.h"
#include "engine/channels/binary_messenger.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_full_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStandardPaths>

using namespace quorvel;
using app::ApplicationMain;
using quorvel::tests::await;

class TestReadOnlyStart : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { tests::SqliteFullDisk::install(); }
    void cleanup() { tests::SqliteFullDisk::makeReadOnly({}); }

    void readOnlyRegister_saysSoAndStartsOnRetryWithItsLog()
    {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        const QString database = folder + QStringLiteral("/Quorvel_DB.db");
        const QString logs = folder + QStringLiteral("/logs");
        // A register of this version: nothing to upgrade, nothing the start has to write.
        tests::BackupTestWorld::makeDatabase(database, QStringLiteral("live"));
        {
            app::DatabaseHelper &helper = app::DatabaseHelper::instance();
            helper.setDatabasePath(folder);
            await(helper.database());
            await(helper.closeConnection());
        }
        const QByteArray before = tests::BackupTestWorld::readFile(database);
        // The drive may only be read: SQLite opens the file for reading only, and the log's folder cannot be made
        // (a file stands in its place, which binds the superuser as a read-only drive does).
        QDir(logs).removeRecursively();
        {
            QFile blocker(logs);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        tests::SqliteFullDisk::makeReadOnly(folder);

        engine::BinaryMessenger messenger;
        QWidget view;
        view.resize(428, 700);
        view.show();
        ApplicationMain main({QStringLiteral("--quorvel-normal")}, &view, messenger);
        await(main.run());

        auto *trouble = view.findChild<app::StartupTroubleView *>();
        QVERIFY(trouble);
        QVERIFY(!main.context());
        QCOMPARE(trouble->findChild<QLabel *>(QStringLiteral("startupTroubleBody"))->text(),
                 app::S::current().database_unavailable_read_only());
        QCOMPARE(trouble->findChild<QLabel *>(QStringLiteral("startupTroubleUnchanged"))->text(),
                 app::S::current().database_unavailable_unchanged(database));
        QCOMPARE(tests::BackupTestWorld::readFile(database), before);

        // Writable again: Retry starts on the same register, and the error log is open (its file made) before any
        // later error would have opened it.
        tests::SqliteFullDisk::makeReadOnly({});
        QVERIFY(QFile::remove(logs));
        QTest::mouseClick(trouble->findChild<QWidget *>(QStringLiteral("startupTroubleRetry")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(view.findChild<app::MyApp *>(), 30000);
        QVERIFY(main.context());
        QCOMPARE(tests::BackupTestWorld::markerOf(database), QStringLiteral("live"));
        const QStringList files = QDir(logs).entryList({QStringLiteral("quorvel_errors_*.log")}, QDir::Files);
        QCOMPARE(files.size(), 1);
        QFile log(logs + QLatin1Char('/') + files.first());
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().contains("QUORVEL ERROR LOG"));
        app::DatabaseHelper::instance().backupScheduler().stop();
    }
};

QUORVEL_TEST_MAIN(TestReadOnlyStart)
#include "tst_read_only_start.moc"
