#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_files.h"
#include "app/data/backup/daily_backup_scheduler.h"
#include "app/data/db/preference_keys.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/full_drive.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/sqlite_full_disk.h"
#include "tests/support/test_environment.h"

#include <QRegularExpression>

#include <cerrno>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::FullDrive;
using quorvel::tests::ScriptedDisk;
using quorvel::tests::SqliteFile;
using quorvel::tests::SqliteFullDisk;

namespace {
const QString kToday = QStringLiteral("2025-03-14");
const QString kYesterday = QStringLiteral("2025-03-13");
const QString kDayBefore = QStringLiteral("2025-03-12");

QDateTime at(int hour, int minute)
{
    return QDateTime(QDate(2025, 3, 14), QTime(hour, minute));
}
} // namespace

class TestBackupService : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    QString backupNamed(const QString &name) const { return m_world->dataFolder() + QLatin1Char('/') + name; }
    QStringList backupsIn(const QString &folder) const
    {
        QStringList names;
        for (const QString &name : BackupTestWorld::filesIn(folder)) {
            if (BackupFiles::isBackupName(name))
                names.append(name);
        }
        return names;
    }
    void makeLiveDatabase(const QString &marker)
    {
        auto db = await(helper().database());
        await(db->execute(QStringLiteral("CREATE TABLE marker(name TEXT)")));
        await(db->execute(QStringLiteral("INSERT INTO marker VALUES (?)"), QVariantList() << marker));
    }

    // Every file in the folder that belongs to a backup, whole or partial.
    QStringList backupFilesIn(const QString &folder) const
    {
        return BackupTestWorld::filesIn(folder).filter(QRegularExpression(QStringLiteral("^Quorvel_DB_backup_")));
    }
    // Partial files and their journal files, as a run killed while it wrote them leaves them.
    void plantPartials(const QString &folder)
    {
        for (const char *name : {"Quorvel_DB_backup_20250313.db.part", "Quorvel_DB_backup_20250313.db.part-journal",
                                 "Quorvel_DB_backup_20250313.db.part-wal", "Quorvel_DB_backup_20250313.db.part-shm",
                                 "Quorvel_DB_backup_20250312_101010.db.enc.part"})
            BackupTestWorld::writeFile(folder + QLatin1Char('/') + name, QByteArray(4096, 'p'));
    }

private slots:
    // SQLite's files go through a file layer that a test can make behave as on a full drive.
    void initTestCase() { SqliteFullDisk::install(); }

    void init()
    {
        m_world = std::make_unique<BackupTestWorld>(QStringLiteral("backups"));
        makeLiveDatabase(QStringLiteral("live"));
    }
    void cleanup()
    {
        SqliteFullDisk::fill(QString());
        FullDrive::fill(QString());
        m_world.reset();
    }

    // The daily backup at 17:00 onto a full drive: SQLite's copy is refused (SQLITE_FULL). The log and the run's
    // outcome name the lack of space; no file of the backup stays (neither the partial file nor its journal files,
    // nor those an earlier killed run left), and the day is not recorded, so the next check tries again.
    void fullDrive_dailyBackupSaysSoAndLeavesNoPartialFile_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("encrypted") << true;
    }
    void fullDrive_dailyBackupSaysSoAndLeavesNoPartialFile()
    {
        QFETCH(bool, encrypted);
        S::load(QStringLiteral("en"));
        if (encrypted) {
            helper().backups().setBackupEncryptionEnabled(true);
            m_world->storePassword();
        }
        plantPartials(m_world->dataFolder());
        // The encrypted backup's plain copy goes to the private temporary folder first: that drive is full too.
        SqliteFullDisk::fill(encrypted ? QDir::tempPath() : m_world->dataFolder());
        const int refusedBefore = SqliteFullDisk::refusedWrites();
        const QString noSpace = QStringLiteral(
            "The backup was not written: the drive it goes to has no free space left. Free up some space on it.");
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[DatabaseHelper\\] Backup failed: ") +
                                                              QRegularExpression::escape(noSpace) +
                                                              QStringLiteral(" \\(database or disk is full\\)$")));

        m_world->clock().m_now = at(17, 0);
        await(helper().backupScheduler().runScheduledBackupIfDue());

        QVERIFY(SqliteFullDisk::refusedWrites() > refusedBefore);
        QCOMPARE(backupFilesIn(m_world->dataFolder()), QStringList());
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
        QVERIFY(!m_world->preferences().contains(preference_keys::kLastBackupDate));
        // Told until a backup is written.
        QCOMPARE(helper().backups().health().automaticFailure(), std::optional<QString>(noSpace));

        // What a caller shows the user.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Backup failed: ")));
        const BackupService::Outcome outcome = await(helper().backups().runBackup(true));
        QCOMPARE(outcome.path, std::nullopt);
        QCOMPARE(outcome.failure, noSpace);
        QCOMPARE(backupFilesIn(m_world->dataFolder()), QStringList());

        // Room again: the next check writes the day's backup.
        SqliteFullDisk::fill(QString());
        await(helper().backupScheduler().runScheduledBackupIfDue());
        QCOMPARE(backupFilesIn(m_world->dataFolder()),
                 QStringList{encrypted ? "Quorvel_DB_backup_20250314.db.enc" : "Quorvel_DB_backup_20250314.db"});
        QCOMPARE(m_world->preferences().getString(preference_keys::kLastBackupDate), kToday);
        QCOMPARE(helper().backups().health().automaticFailure(), std::nullopt);
    }

    void fullDrive_messageInTheInterfaceLanguage()
    {
        S::load(QStringLiteral("pl"));
        SqliteFullDisk::fill(m_world->dataFolder());
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Backup failed: ")));
        const BackupService::Outcome outcome = await(helper().backups().runBackup(true));
        S::load(QStringLiteral("en"));
        QCOMPARE(outcome.failure, QStringLiteral("Kopia zapasowa nie została zapisana: na dysku, na który trafia, "
                                                 "zabrakło wolnego miejsca. Zwolnij na nim trochę miejsca."));
    }

    // Partial files that a killed run left are cleared by the next run, their journal files with them; other files
    // in the folder stay.
    void partialFiles_clearedByTheNextRun()
    {
        plantPartials(m_world->dataFolder());
        BackupTestWorld::writeFile(m_world->dataFolder() + QStringLiteral("/notes.db-journal"), "not ours");
        QVERIFY(await(helper().backups().autoBackupDatabase(true)));
        QCOMPARE(backupFilesIn(m_world->dataFolder()), QStringList{"Quorvel_DB_backup_20250314_091502.db"});
        QVERIFY(QFile::exists(m_world->dataFolder() + QStringLiteral("/notes.db-journal")));
    }

    void dueRule_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("due");
        const QString none; // a null text stands for "no run recorded"
        QTest::newRow("never, 16:59") << none << at(16, 59) << false;
        QTest::newRow("never, 17:00") << none << at(17, 0) << true;
        QTest::newRow("empty, 08:00") << QString(QLatin1String("")) << at(8, 0) << false;
        QTest::newRow("today, 17:00") << kToday << at(17, 0) << false;
        QTest::newRow("today, 23:59") << kToday << at(23, 59) << false;
        QTest::newRow("yesterday, 00:00") << kYesterday << at(0, 0) << false;
        QTest::newRow("yesterday, 16:59") << kYesterday << at(16, 59) << false;
        QTest::newRow("yesterday, 17:00") << kYesterday << at(17, 0) << true;
        QTest::newRow("day before yesterday, 08:00") << kDayBefore << at(8, 0) << true;
        QTest::newRow("a year ago, 00:01") << QStringLiteral("2024-03-14") << at(0, 1) << true;
    }

    void dueRule()
    {
        QFETCH(QString, lastDate);
        QFETCH(QDateTime, now);
        QFETCH(bool, due);
        const std::optional<QString> last = lastDate.isNull() ? std::nullopt : std::optional<QString>(lastDate);
        QCOMPARE(DailyBackupScheduler::shouldRunScheduledBackup(last, now), due);
    }

    // A scheduled check on the injected clock: what it writes and what it records.
    void scheduledRun_data()
    {
        QTest::addColumn<QString>("lastDate");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("dayFileExists");
        QTest::addColumn<QStringList>("backups");
        QTest::addColumn<QString>("recorded");
        const QString none;
        const QStringList daily{QStringLiteral("Quorvel_DB_backup_20250314.db")};
        QTest::newRow("never, 16:59: nothing") << none << at(16, 59) << false << QStringList() << none;
        QTest::newRow("never, 17:00: backs up") << none << at(17, 0) << false << daily << kToday;
        QTest::newRow("yesterday, 10:00: nothing") << kYesterday << at(10, 0) << false << QStringList() << kYesterday;
        QTest::newRow("yesterday, 17:00: backs up") << kYesterday << at(17, 0) << false << daily << kToday;
        QTest::newRow("day before yesterday, 08:00: catches up") << kDayBefore << at(8, 0) << false << daily << kToday;
        QTest::newRow("day's file exists: records the day") << none << at(18, 0) << true << daily << kToday;
    }

    void scheduledRun()
    {
        QFETCH(QString, lastDate);
        QFETCH(QDateTime, now);
        QFETCH(bool, dayFileExists);
        QFETCH(QStringList, backups);
        QFETCH(QString, recorded);
        if (!lastDate.isNull())
            m_world->preferences().setString(preference_keys::kLastBackupDate, lastDate);
        if (dayFileExists)
            BackupTestWorld::makeDatabase(backupNamed(QStringLiteral("Quorvel_DB_backup_20250314.db")),
                                          QStringLiteral("earlier"));
        m_world->clock().m_now = now;
        await(helper().backupScheduler().runScheduledBackupIfDue());
        QCOMPARE(backupsIn(m_world->dataFolder()), backups);
        QCOMPARE(m_world->preferences().getString(preference_keys::kLastBackupDate).value_or(QString()), recorded);
        if (!backups.isEmpty())
            QCOMPARE(BackupTestWorld::markerOf(backupNamed(backups.first())),
                     dayFileExists ? QStringLiteral("earlier") : QStringLiteral("live"));
    }

    // Encryption on and the password not to be had (none stored, or a keyring that cannot be read now): the daily
    // backup writes nothing, records no day, and its cause is kept for the user until a backup is written.
    void scheduledRun_withoutItsPassword_isToldUntilABackupIsWritten_data()
    {
        QTest::addColumn<bool>("keyringFails");
        QTest::newRow("no password stored") << false;
        QTest::newRow("keyring cannot be read") << true;
    }
    void scheduledRun_withoutItsPassword_isToldUntilABackupIsWritten()
    {
        QFETCH(bool, keyringFails);
        S::load(QStringLiteral("en"));
        helper().backups().setBackupEncryptionEnabled(true);
        if (keyringFails) {
            m_world->storePassword();
            m_world->secrets().failNextCall();
        }
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Backup failed: ")));
        m_world->clock().m_now = at(18, 0);
        await(helper().backupScheduler().runScheduledBackupIfDue());
        QVERIFY(backupsIn(m_world->dataFolder()).isEmpty());
        QVERIFY(!m_world->preferences().contains(preference_keys::kLastBackupDate));
        const std::optional<QString> told = helper().backups().health().automaticFailure();
        QVERIFY(told);
        if (!keyringFails)
            QCOMPARE(*told, S::current().backup_no_password_error());

        m_world->storePassword();
        await(helper().backupScheduler().runScheduledBackupIfDue());
        QCOMPARE(backupsIn(m_world->dataFolder()).size(), 1);
        QCOMPARE(helper().backups().health().automaticFailure(), std::nullopt);
    }

    void scheduler_startsAndStops()
    {
        m_world->clock().m_now = at(9, 0);
        helper().backupScheduler().start();
        QVERIFY(helper().backupScheduler().isRunning());
        QCOMPARE(helper().backupScheduler().intervalMilliseconds(), 600 * 1000);
        helper().backupScheduler().stop();
        QVERIFY(!helper().backupScheduler().isRunning());
        helper().backups().setAutoBackupEnabled(false);
        helper().backupScheduler().start();
        QVERIFY(!helper().backupScheduler().isRunning());
    }

    void disabled_onlyForcedBackupsRun()
    {
        helper().backups().setAutoBackupEnabled(false);
        QCOMPARE(await(helper().backups().autoBackupDatabase()), std::nullopt);
        const std::optional<QString> forced = await(helper().backups().autoBackupDatabase(true));
        QCOMPARE(forced, backupNamed(QStringLiteral("Quorvel_DB_backup_20250314_091502.db")));
        QCOMPARE(BackupTestWorld::markerOf(*forced), QStringLiteral("live"));
        const QVariantMap info = helper().backups().getLastBackupInfo();
        QCOMPARE(info.value(QStringLiteral("path")).toString(), *forced);
        QCOMPARE(info.value(QStringLiteral("timestamp")).toString(), QStringLiteral("2025-03-14T09:15:02.000"));
    }

    void sixthBackup_deletesTheOldest()
    {
        for (int second = 0; second < 6; ++second) {
            m_world->clock().m_now = at(10, 0).addSecs(second);
            QVERIFY(await(helper().backups().autoBackupDatabase(true)));
        }
        QCOMPARE(backupsIn(m_world->dataFolder()),
                 (QStringList{"Quorvel_DB_backup_20250314_100001.db", "Quorvel_DB_backup_20250314_100002.db",
                              "Quorvel_DB_backup_20250314_100003.db", "Quorvel_DB_backup_20250314_100004.db",
                              "Quorvel_DB_backup_20250314_100005.db"}));
    }

    void backupsNeverRunTogether()
    {
        QCoro::Task<std::optional<QString>> first = helper().backups().autoBackupDatabase(true);
        QVERIFY(helper().backups().lock().isHeld());
        m_world->clock().m_now = at(10, 0);
        QCoro::Task<std::optional<QString>> second = helper().backups().autoBackupDatabase(true);
        QVERIFY(await(std::move(first)));
        QVERIFY(await(std::move(second)));
        QCOMPARE(backupsIn(m_world->dataFolder()).size(), 2);
    }

    // A chosen backup folder that cannot take the backup (its drive not connected, read-only, refused, full with no
    // room or with only a few kB) is a failure, whether the backup was asked for or due: never a backup quietly
    // written elsewhere. The run says which folder failed and why, and that a copy was kept beside the database,
    // naming that folder; the main screen's card tells it until a backup reaches the chosen folder again, and the
    // day is not recorded, so the next check tries the chosen folder again.
    void chosenFolderUnusable_isAFailureThatNamesTheCopyKept_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<bool>("scheduled");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("reason");
        const QString missing = QStringLiteral("it is not there (is its drive connected?)");
        const QString readOnly = QStringLiteral("its drive is read-only");
        const QString noAccess = QStringLiteral("Quorvel is not allowed to write into it");
        const QString full = QStringLiteral("its drive has no free space left");
        QTest::newRow("missing, backed up now") << "missing" << false << false << missing;
        QTest::newRow("missing, daily") << "missing" << true << false << missing;
        // The drive unplugged, its mount point left empty and writable: the folder is not made again there.
        QTest::newRow("unplugged, empty mount point, backed up now") << "unplugged" << false << false << missing;
        QTest::newRow("unplugged, empty mount point, daily, encrypted") << "unplugged" << true << true << missing;
        QTest::newRow("read-only, backed up now") << "read-only" << false << false << readOnly;
        QTest::newRow("read-only, daily, encrypted") << "read-only" << true << true << readOnly;
        QTest::newRow("not writable, daily") << "refused" << true << false << noAccess;
        QTest::newRow("full, 0 bytes free, backed up now") << "full0" << false << false << full;
        QTest::newRow("full, 0 bytes free, daily") << "full0" << true << false << full;
        QTest::newRow("full, a few kB free, backed up now") << "full4k" << false << false << full;
        QTest::newRow("full, a few kB free, daily, encrypted") << "full4k" << true << true << full;
    }
    void chosenFolderUnusable_isAFailureThatNamesTheCopyKept()
    {
        QFETCH(QString, fault);
        QFETCH(bool, scheduled);
        QFETCH(bool, encrypted);
        QFETCH(QString, reason);
        S::load(QStringLiteral("en"));
        if (encrypted) {
            helper().backups().setBackupEncryptionEnabled(true);
            m_world->storePassword();
        }
        const bool gone = fault == QLatin1String("missing") || fault == QLatin1String("unplugged");
        const QString chosen =
            m_world->root() + (gone ? QStringLiteral("/unplugged/Backups") : QStringLiteral("/external/Backups"));
        if (fault == QLatin1String("missing"))
            BackupTestWorld::writeFile(m_world->root() + QStringLiteral("/unplugged"), "the drive is not mounted");
        else if (fault == QLatin1String("unplugged"))
            QVERIFY(QDir().mkpath(m_world->root() + QStringLiteral("/unplugged")));
        else
            QVERIFY(QDir().mkpath(chosen));
        helper().backups().setAutoBackupDirectory(chosen);
        // As the system answers for such a folder, also to root, whom a folder's mode does not stop.
        auto disk = std::make_shared<ScriptedDisk>();
        helper().backups().setFileSystem(disk);
        if (fault == QLatin1String("read-only"))
            disk->makeReadOnly(true);
        if (fault == QLatin1String("refused"))
            disk->failWith(FileSystemError(QStringLiteral("Cannot open file"), QString(), EACCES,
                                           QStringLiteral("Permission denied")));
        if (fault.startsWith(QLatin1String("full"))) {
            FullDrive::fill(chosen, fault == QLatin1String("full0") ? 0 : 4096);
            SqliteFullDisk::fill(chosen);
        }
        const QString told = QStringLiteral("The backup could not go to the chosen folder %1: %2. A copy was kept "
                                            "beside the database instead, in %3; it is not on the chosen drive.")
                                 .arg(chosen, reason, m_world->dataFolder());
        const QString name = scheduled ? QStringLiteral("Quorvel_DB_backup_20250314")
                                       : QStringLiteral("Quorvel_DB_backup_20250314_171500");
        const QString kept = m_world->dataFolder() + QLatin1Char('/') + name + (encrypted ? ".db.enc" : ".db");

        m_world->clock().m_now = at(17, 15);
        BackupService::Outcome outcome;
        if (scheduled) {
            await(helper().backupScheduler().runScheduledBackupIfDue());
            QVERIFY(!m_world->preferences().contains(preference_keys::kLastBackupDate));
        } else {
            outcome = await(helper().backups().runBackup(true));
            QCOMPARE(outcome.failure, told);
            QCOMPARE(outcome.path, kept);
            QCOMPARE(outcome.keptIn, m_world->dataFolder());
            QVERIFY(!outcome.dayDone);
        }
        QCOMPARE(backupsIn(m_world->dataFolder()), QStringList{QFileInfo(kept).fileName()});
        if (!encrypted)
            QCOMPARE(BackupTestWorld::markerOf(kept), QStringLiteral("live"));
        // Nothing of the backup, nor of the folder's check, stays in the chosen folder; a folder that is gone is not
        // made again.
        QCOMPARE(BackupTestWorld::filesIn(chosen), QStringList());
        QCOMPARE(QFileInfo::exists(chosen), !gone);
        QCOMPARE(helper().backups().health().automaticFailure(), told);
        QCOMPARE(helper().backups().health().keptIn(), m_world->dataFolder());
        QCOMPARE(m_world->preferences().getString(preference_keys::kLastBackupPath), kept);

        // The next check while the folder still fails keeps telling it, and writes no second copy of the day.
        if (scheduled) {
            await(helper().backupScheduler().runScheduledBackupIfDue());
            QCOMPARE(backupsIn(m_world->dataFolder()), QStringList{QFileInfo(kept).fileName()});
            QCOMPARE(helper().backups().health().automaticFailure(), told);
        }

        // The folder can take files again: the backup goes there, and the card goes.
        FullDrive::fill(QString());
        SqliteFullDisk::fill(QString());
        disk->failWith(std::nullopt);
        if (gone) {
            QFile::remove(m_world->root() + QStringLiteral("/unplugged"));
            QVERIFY(QDir().mkpath(chosen));
        }
        m_world->clock().m_now = at(17, 25);
        if (scheduled) {
            await(helper().backupScheduler().runScheduledBackupIfDue());
            QCOMPARE(m_world->preferences().getString(preference_keys::kLastBackupDate), kToday);
        } else {
            outcome = await(helper().backups().runBackup(true));
            QCOMPARE(outcome.failure, std::nullopt);
            QCOMPARE(QFileInfo(*outcome.path).absolutePath(), chosen);
        }
        QCOMPARE(backupsIn(chosen).size(), 1);
        QCOMPARE(helper().backups().health().automaticFailure(), std::nullopt);
        QCOMPARE(helper().backups().health().keptIn(), std::nullopt);
    }

    // A chosen folder that is the database's own folder and cannot take the backup: no copy is said to be kept.
    void chosenFolderIsTheDatabasesAndFull_failsWithoutACopy()
    {
        S::load(QStringLiteral("en"));
        helper().backups().setAutoBackupDirectory(m_world->dataFolder());
        FullDrive::fill(m_world->dataFolder(), 0);
        const BackupService::Outcome outcome = await(helper().backups().runBackup(true));
        FullDrive::fill(QString());
        QCOMPARE(outcome.path, std::nullopt);
        QCOMPARE(outcome.keptIn, std::nullopt);
        QCOMPARE(outcome.failure, QStringLiteral("The backup could not go to the chosen folder %1: its drive has no "
                                                 "free space left.")
                                      .arg(m_world->dataFolder()));
        QCOMPARE(backupFilesIn(m_world->dataFolder()), QStringList());
        QCOMPARE(helper().backups().health().automaticFailure(), outcome.failure);
    }

    void backupFolder_usedOrFallenBackFrom_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<bool>("used");
        QTest::newRow("a folder there") << QStringLiteral("external/backups") << true;
        QTest::newRow("a path with a quote") << QStringLiteral("O'Brien's backups") << true;
        QTest::newRow("on a missing drive") << QStringLiteral("not-a-folder/backups") << false;
        QTest::newRow("gone from its mount point") << QStringLiteral("mnt/backups") << false;
    }

    void backupFolder_usedOrFallenBackFrom()
    {
        QFETCH(QString, configured);
        QFETCH(bool, used);
        BackupTestWorld::writeFile(m_world->root() + QStringLiteral("/not-a-folder"), "a file, not a folder");
        const QString folder = m_world->root() + QLatin1Char('/') + configured;
        QVERIFY(QDir().mkpath(m_world->root() + QStringLiteral("/mnt")));
        if (used)
            QVERIFY(QDir().mkpath(folder));
        helper().backups().setAutoBackupDirectory(QStringLiteral("  ") + folder + QStringLiteral(" "));
        QCOMPARE(helper().backups().getAutoBackupDirectory(), folder);
        const std::optional<QString> written = await(helper().backups().autoBackupDatabase(true));
        QVERIFY(written);
        QCOMPARE(QFileInfo(*written).absolutePath(), used ? folder : m_world->dataFolder());
        QCOMPARE(BackupTestWorld::markerOf(*written), QStringLiteral("live"));
        // A copy beside the database is no backup in the chosen folder: the card tells it.
        QCOMPARE(helper().backups().health().automaticFailure().has_value(), !used);
        QCOMPARE(QFileInfo(folder).isDir(), used);
    }

    void encryptedBackup_isAContainer()
    {
        helper().backups().setBackupEncryptionEnabled(true);
        m_world->storePassword();
        const std::optional<QString> written = await(helper().backups().autoBackupDatabase(true));
        QVERIFY(written);
        QVERIFY(written->endsWith(QStringLiteral("Quorvel_DB_backup_20250314_091502.db.enc")));
        const QByteArray container = BackupTestWorld::readFile(*written);
        QVERIFY(BackupEncryptionService::looksEncrypted(container));
        const QString plain = m_world->root() + QStringLiteral("/plain.db");
        BackupTestWorld::writeFile(plain, BackupEncryptionService::open(container, BackupTestWorld::kPassword));
        QCOMPARE(BackupTestWorld::markerOf(plain), QStringLiteral("live"));
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }

    void encryptedBackup_withoutPassword_writesNothing()
    {
        helper().backups().setBackupEncryptionEnabled(true);
        QCOMPARE(await(helper().backups().autoBackupDatabase(true)), std::nullopt);
        QVERIFY(backupsIn(m_world->dataFolder()).isEmpty());
        QVERIFY(!m_world->preferences().contains(preference_keys::kLastBackupPath));
    }

    void vacuumRefused_copiesTheFile()
    {
        auto db = await(helper().database());
        await(db->execute(QStringLiteral("BEGIN"))); // VACUUM cannot run inside a transaction
        const QString target = m_world->root() + QStringLiteral("/copy.db");
        await(helper().backups().createConsistentBackup(target, m_world->databasePath()));
        await(db->execute(QStringLiteral("ROLLBACK")));
        QCOMPARE(BackupTestWorld::markerOf(target), QStringLiteral("live"));
        QVERIFY(!QFile::exists(target + QStringLiteral(".part")));
    }

    void password_storedTrimmed_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("refused");
        QTest::newRow("blanks around") << QStringLiteral("  secret ") << QStringLiteral("secret") << false;
        QTest::newRow("blanks only") << QStringLiteral("   ") << QStringLiteral("before") << true;
        QTest::newRow("empty") << QString() << QStringLiteral("before") << true;
    }

    void password_storedTrimmed()
    {
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QFETCH(bool, refused);
        await(helper().backups().setBackupEncryptionPassword(QStringLiteral("before")));
        try {
            await(helper().backups().setBackupEncryptionPassword(given));
            QVERIFY(!refused);
        } catch (const BackupError &error) {
            QVERIFY(refused);
            QCOMPARE(error.message(), QStringLiteral("Password must not be empty"));
        }
        QCOMPARE(await(helper().backups().getBackupEncryptionPassword()), stored);
        await(helper().backups().clearBackupEncryptionPassword());
        QVERIFY(!await(helper().backups().hasBackupEncryptionPassword()));
    }
};

QUORVEL_TEST_MAIN(TestBackupService)
#include "tst_backup_service.moc"
