// Killed processes: a backup or an import killed at a random moment leaves the database whole and openable (the
// old one or the new one), every backup file whole, and only temporary folders that the next start removes.

#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_files.h"
#include "app/data/backup/database_file_validator.h"
#include "app/data/backup/private_temp_folder.h"
#include "app/data/db/preference_keys.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <cstdio>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::SqliteFile;

namespace {

const QString kChildFlag = QStringLiteral("--child");

// A database of about 4 MB, so that one backup or import takes long enough to be killed half way.
void makeSizeable(const QString &path, const QString &marker)
{
    BackupTestWorld::makeDatabase(path, marker);
    SqliteFile(path).exec(QStringLiteral("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                                         "i + 1 FROM n WHERE i < 4000) INSERT INTO filler SELECT randomblob(1000) "
                                         "FROM n;"));
}

// True when the file is a good database, or a container of one under the password.
bool readable(const QString &path)
{
    if (!BackupFiles::isEncryptedBackupPath(path))
        return DatabaseFileValidator::validateNow(path);
    try {
        const QString plain = path + QStringLiteral(".check");
        BackupTestWorld::writeFile(
            plain, BackupEncryptionService::open(BackupTestWorld::readFile(path), BackupTestWorld::kPassword));
        const bool good = DatabaseFileValidator::validateNow(plain);
        QFile::remove(plain);
        return good;
    } catch (const BackupError &) {
        return false;
    }
}

// The child: sets up the helper on the given folder and backs up or imports over and over until it is killed.
QCoro::Task<> childLoop(QString mode, QString data)
{
    DatabaseHelper &helper = DatabaseHelper::instance();
    const bool encrypted = mode.endsWith(QLatin1String("encrypted"));
    co_await helper.database();
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    for (int round = 0;; ++round) {
        if (mode.startsWith(QLatin1String("backup"))) {
            co_await helper.backups().autoBackupDatabase(true);
        } else {
            const QString name = round % 2 ? QStringLiteral("/../a.db") : QStringLiteral("/../b.db");
            co_await helper.importer().importDatabaseFromFile(data + name +
                                                              (encrypted ? QStringLiteral(".enc") : QString()));
        }
    }
}

int runChild(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[2]);
    const QString root = QString::fromLocal8Bit(argv[3]);
    quorvel::engine::Preferences preferences(root + QStringLiteral("/preferences.ini"));
    quorvel::engine::Preferences::setInstanceForTests(&preferences);
    quorvel::engine::MemorySecureStore secrets;
    quorvel::engine::SecureStore::setInstance(&secrets);
    await(secrets.write(BackupService::kPasswordKey, BackupTestWorld::kPassword));
    DatabaseHelper::instance().setDatabasePath(root + QStringLiteral("/data"));
    childLoop(mode, root + QStringLiteral("/data"));
    return app.exec();
}

} // namespace

class TestBackupCrashSafety : public QObject {
    Q_OBJECT

private slots:
    void killedDuringWork_leavesGoodFiles_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::newRow("plain backup") << QStringLiteral("backup-plain");
        QTest::newRow("encrypted backup") << QStringLiteral("backup-encrypted");
        QTest::newRow("plain import") << QStringLiteral("import-plain");
        QTest::newRow("encrypted import") << QStringLiteral("import-encrypted");
    }

    void killedDuringWork_leavesGoodFiles()
    {
        QFETCH(QString, mode);
        const QString root = QDir::tempPath() + QLatin1Char('/') + mode;
        const QString data = root + QStringLiteral("/data");
        const QString database = data + QStringLiteral("/Quorvel_DB.db");
        makeSizeable(database, QStringLiteral("old"));
        makeSizeable(root + QStringLiteral("/a.db"), QStringLiteral("a"));
        makeSizeable(root + QStringLiteral("/b.db"), QStringLiteral("b"));
        for (const QString &name : {QStringLiteral("a"), QStringLiteral("b")}) {
            const QString plain = root + QLatin1Char('/') + name + QStringLiteral(".db");
            BackupTestWorld::writeFile(plain + QStringLiteral(".enc"),
                                       BackupEncryptionService::seal(BackupTestWorld::kPassword,
                                                                     BackupTestWorld::readFile(plain),
                                                                     QByteArray(16, 's'), QByteArray(12, 'n')));
        }

        // Written once here: a child killed while it writes the preference file leaves a lock file that the next
        // writer waits out, so the children only read this one.
        {
            quorvel::engine::Preferences preferences(root + QStringLiteral("/preferences.ini"));
            preferences.setBool(preference_keys::kBackupEncryptionEnabled, mode.endsWith(QLatin1String("encrypted")));
        }

        const int killPoints = 10;
        int killedWhileWorking = 0;
        for (int point = 0; point < killPoints; ++point) {
            QProcess child;
            child.start(QCoreApplication::applicationFilePath(), {kChildFlag, mode, root});
            QVERIFY(child.waitForStarted());
            QVERIFY2(child.waitForReadyRead(30000), qPrintable(child.readAllStandardError()));
            QThread::usleep(QRandomGenerator::global()->bounded(400000));
            killedWhileWorking += child.state() == QProcess::Running ? 1 : 0;
            child.kill();
            QVERIFY(child.waitForFinished());

            QVERIFY2(DatabaseFileValidator::validateNow(database),
                     qPrintable(QStringLiteral("after kill %1").arg(point)));
            const QString marker = BackupTestWorld::markerOf(database);
            QVERIFY2(QStringList({"old", "a", "b"}).contains(marker), qPrintable(marker));
            for (const QString &name : BackupTestWorld::filesIn(data)) {
                if (BackupFiles::isBackupName(name) || name.endsWith(QLatin1String(".bak")))
                    QVERIFY2(readable(data + QLatin1Char('/') + name), qPrintable(name));
            }
        }
        QCOMPARE(killedWhileWorking, killPoints);
        qInfo("%s: %d kill points tried, every one left good files", qPrintable(mode), killPoints);

        // What a killed process left in the temporary folder goes at the next start.
        PrivateTempFolder::removeStale();
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }
};

QUORVEL_TEST_MAIN_WITH_CHILD(TestBackupCrashSafety, argc == 4 && QString::fromLocal8Bit(argv[1]) == kChildFlag,
                             runChild)

#include "tst_backup_crash_safety.moc"
