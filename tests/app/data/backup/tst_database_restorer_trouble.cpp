#include "app/data/db/data_folder_lock.h"
#include "app/data/db/database_unavailable.h"
#include "app/data/db/order_totals_schema.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/special_files.h"
#include "tests/support/sqlite_full_disk.h"
#include "tests/support/test_environment.h"
#include "tests/support/user_file_permissions.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTimer>

#include <sqlite3.h>

#include <cstdio>
#include <iostream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::SqliteFullDisk;

namespace {

const QString kChildFlag = QStringLiteral("--hold");

// The child: holds the file at argv[3] as argv[2] says, says "ready", and keeps it until its input closes.
//   exclusive: a SQLite connection in BEGIN EXCLUSIVE (a database shell, a sync tool writing it);
//   folder: the data folder's lock (another copy of the program, whatever its runtime folder);
//   open: the file open, nothing locked (an editor that has it open).
int runChild(int, char **argv)
{
    const std::string mode = argv[2];
    const QString path = QString::fromLocal8Bit(argv[3]);
    sqlite3 *connection = nullptr;
    std::unique_ptr<DataFolderLock> folder;
    int fd = -1;
    if (mode == "exclusive") {
        if (sqlite3_open(argv[3], &connection) != SQLITE_OK ||
            sqlite3_exec(connection, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK)
            return 2;
    } else if (mode == "folder") {
        DataFolderLock::Outcome outcome = DataFolderLock::Outcome::unavailable;
        folder = DataFolderLock::tryClaim(path, outcome, nullptr);
        if (outcome != DataFolderLock::Outcome::claimed)
            return 2;
    } else {
        fd = ::open(argv[3], O_RDONLY);
        if (fd < 0)
            return 2;
    }
    std::cout << "ready" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    if (connection)
        sqlite3_close(connection);
    if (fd >= 0)
        ::close(fd);
    return 0;
}

// A process of its own holding the file until the test ends.
class Holder {
public:
    Holder(const QString &mode, const QString &path)
    {
        m_child.start(QCoreApplication::applicationFilePath(), {kChildFlag, mode, path});
        m_ready = m_child.waitForStarted() && m_child.waitForReadyRead(30000) &&
                  m_child.readAllStandardOutput().startsWith("ready");
    }
    ~Holder() { release(); }
    bool ready() const { return m_ready; }
    void release()
    {
        if (m_child.state() == QProcess::NotRunning)
            return;
        m_child.closeWriteChannel();
        if (!m_child.waitForFinished(30000))
            m_child.kill();
        m_child.waitForFinished();
    }

private:
    QProcess m_child;
    bool m_ready = false;
};

QByteArray digest(const QString &path)
{
    return QCryptographicHash::hash(BackupTestWorld::readFile(path), QCryptographicHash::Sha256).toHex();
}

// Our database as the version before the order totals left it: the upgrade to this version has pages to write.
void makeEarlierVersion(const QString &path, const QString &marker)
{
    BackupTestWorld::makeDatabase(path, marker);
    QStringList script;
    for (const QString &name : OrderTotalsSchema::triggerNames())
        script << QStringLiteral("DROP TRIGGER ") + name;
    script << QStringLiteral("DROP INDEX zlecenie_odd_dates")
           << QStringLiteral("DROP INDEX zlecenie_day_totals_by_client")
           << QStringLiteral("DROP TABLE zlecenie_day_totals") << QStringLiteral("DROP INDEX zlecenie_by_client_day")
           << QStringLiteral("DROP INDEX zlecenie_by_lateness") << QStringLiteral("DROP INDEX zlecenie_by_statement")
           << QStringLiteral("PRAGMA user_version = 7");
    quorvel::tests::SqliteFile(path).exec(script.join(QStringLiteral("; ")));
}

QString faultName(DatabaseFault fault)
{
    switch (fault) {
    case DatabaseFault::damaged:
        return QStringLiteral("damaged");
    case DatabaseFault::busy:
        return QStringLiteral("busy");
    case DatabaseFault::anotherCopy:
        return QStringLiteral("anotherCopy");
    case DatabaseFault::full:
        return QStringLiteral("full");
    case DatabaseFault::readOnly:
        return QStringLiteral("readOnly");
    case DatabaseFault::noAccess:
        return QStringLiteral("noAccess");
    case DatabaseFault::io:
        return QStringLiteral("io");
    case DatabaseFault::outOfMemory:
        return QStringLiteral("outOfMemory");
    case DatabaseFault::upgradeFailed:
        return QStringLiteral("upgradeFailed");
    case DatabaseFault::folderNotWritable:
        return QStringLiteral("folderNotWritable");
    case DatabaseFault::lockNotUsable:
        return QStringLiteral("lockNotUsable");
    case DatabaseFault::unreachable:
        return QStringLiteral("unreachable");
    case DatabaseFault::notAFile:
        return QStringLiteral("notAFile");
    case DatabaseFault::other:
        break;
    }
    return QStringLiteral("other");
}

} // namespace

// What the start leaves on disk and says for each cause of a database that does not open: trouble around a good file
// leaves it byte for byte where it is and says what is wrong; only a file the database library reads as damaged is
// set aside, kept under its ".corrupt_" name, and the newest backup put in its place.
class TestDatabaseRestorerTrouble : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }

    QStringList setAside() const
    {
        return QDir(m_world->dataFolder()).entryList({QStringLiteral("Quorvel_DB.db.corrupt_*")}, QDir::Files);
    }

private slots:
    void initTestCase() { SqliteFullDisk::install(); }
    void init() { m_world = std::make_unique<BackupTestWorld>(QStringLiteral("trouble")); }
    void cleanup()
    {
        SqliteFullDisk::fill({});
        SqliteFullDisk::makeReadOnly({});
        m_world.reset();
    }

    void start_data()
    {
        QTest::addColumn<QString>("file");   // what stands at the database path
        QTest::addColumn<QString>("cause");  // what else is in the way
        QTest::addColumn<QString>("fault");  // what the start says; empty: it restores
        QTest::addColumn<QString>("marker"); // the database's marker once the cause is gone

        QTest::newRow("exclusive lock held by another process") << "ours"
                                                                << "exclusive"
                                                                << "busy"
                                                                << "live";
        QTest::newRow("another copy holds the data folder") << "ours"
                                                            << "folder"
                                                            << "anotherCopy"
                                                            << "live";
        QTest::newRow("disk full during the upgrade") << "earlier"
                                                      << "full"
                                                      << "full"
                                                      << "live";
        QTest::newRow("read-only drive during the upgrade") << "earlier"
                                                            << "readOnly"
                                                            << "readOnly"
                                                            << "live";
        // Nobody can hold the data folder's lock: the start does not go on without it, and follows no link there.
        QTest::newRow("lock file is a folder") << "ours"
                                               << "lockFolder"
                                               << "lockNotUsable"
                                               << "live";
        QTest::newRow("lock file is a link to a file") << "ours"
                                                       << "lockLink"
                                                       << "lockNotUsable"
                                                       << "live";
        QTest::newRow("lock file is a link to nothing") << "ours"
                                                        << "lockDanglingLink"
                                                        << "lockNotUsable"
                                                        << "live";
        QTest::newRow("lock file is a named pipe") << "ours"
                                                   << "lockPipe"
                                                   << "lockNotUsable"
                                                   << "live";
        QTest::newRow("lock file may not be opened") << "ours"
                                                     << "lockUnopenable"
                                                     << "lockNotUsable"
                                                     << "live";
        QTest::newRow("data folder may not be written") << "ours"
                                                        << "folderReadOnly"
                                                        << "folderNotWritable"
                                                        << "live";
        QTest::newRow("read-only drive, no upgrade needed") << "ours"
                                                            << "readOnly"
                                                            << "readOnly"
                                                            << "live";
        QTest::newRow("damaged file another program has open") << "garbage"
                                                               << "open"
                                                               << "busy"
                                                               << "b14";
        QTest::newRow("damaged header") << "garbage"
                                        << ""
                                        << ""
                                        << "b14";
        QTest::newRow("truncated file") << "truncated"
                                        << ""
                                        << ""
                                        << "b14";
        QTest::newRow("empty file left by an earlier failure") << "empty"
                                                               << ""
                                                               << ""
                                                               << "b14";
    }

    void start()
    {
        QFETCH(QString, file);
        QFETCH(QString, cause);
        QFETCH(QString, fault);
        QFETCH(QString, marker);
        const QString path = m_world->databasePath();
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        if (file == QLatin1String("ours")) {
            BackupTestWorld::makeDatabase(path, QStringLiteral("live"));
            // Brought to this version's whole layout: its open has nothing to write.
            await(helper().database());
            await(helper().closeConnection());
        } else if (file == QLatin1String("earlier")) {
            makeEarlierVersion(path, QStringLiteral("live"));
        } else if (file == QLatin1String("garbage")) {
            BackupTestWorld::writeFile(path, "These are not the bytes of a database.\n");
        } else if (file == QLatin1String("truncated")) {
            BackupTestWorld::makeDatabase(path, QStringLiteral("live"));
            quorvel::tests::SqliteFile(path).exec(QStringLiteral(
                "CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
                "INSERT INTO filler SELECT randomblob(100) FROM n;"));
            QFile cut(path);
            QVERIFY(cut.resize(cut.size() / 2));
        } else {
            BackupTestWorld::writeFile(path, QByteArray());
        }
        const QByteArray before = digest(path);

        std::unique_ptr<Holder> holder;
        if (cause == QLatin1String("exclusive") || cause == QLatin1String("folder") || cause == QLatin1String("open")) {
            holder = std::make_unique<Holder>(cause, path);
            QVERIFY(holder->ready());
        }
        if (cause == QLatin1String("full"))
            SqliteFullDisk::fill(m_world->dataFolder());
        if (cause == QLatin1String("readOnly"))
            SqliteFullDisk::makeReadOnly(m_world->dataFolder());
        const QString lock = DataFolderLock::lockPathOf(path);
        // What a link at the lock's name points to: never made, opened or changed.
        const QString linked = m_world->root() + QStringLiteral("/elsewhere");
        if (cause == QLatin1String("lockFolder"))
            QVERIFY(QDir().mkdir(lock));
        if (cause == QLatin1String("lockLink")) {
            BackupTestWorld::writeFile(linked, "someone else's file\n");
            QVERIFY(QFile::link(linked, lock));
        }
        if (cause == QLatin1String("lockDanglingLink"))
            QVERIFY(QFile::link(linked, lock));
        if (cause == QLatin1String("lockPipe"))
            QVERIFY(!quorvel::tests::makeNamedPipe(lock).isEmpty());
        if (cause == QLatin1String("lockUnopenable")) {
            BackupTestWorld::writeFile(lock, QByteArray());
            QVERIFY(QFile::setPermissions(lock, QFileDevice::Permissions()));
        }
        if (cause == QLatin1String("folderReadOnly"))
            QVERIFY(QFile::setPermissions(m_world->dataFolder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        const auto removeLockCause = [&] {
            if (!cause.startsWith(QLatin1String("lock")) && cause != QLatin1String("folderReadOnly"))
                return;
            QFile::setPermissions(m_world->dataFolder(),
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            if (!QDir().rmdir(lock))
                QFile::remove(lock);
        };
        // Another copy that is ending lets go at once; one that stays is told after a short wait here.
        helper().restorer().setFolderClaimWaitForTests(std::chrono::milliseconds(300));

        QString said;
        std::optional<DatabaseRecoveryInfo> info;
        try {
            // As the user meets the permissions: root opens any file.
            const quorvel::tests::UserFilePermissions asTheUser;
            QVERIFY(asTheUser.active());
            info = await(helper().restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            said = faultName(trouble.fault());
            QCOMPARE(trouble.path(), path);
            if (trouble.fault() == DatabaseFault::full)
                QVERIFY(trouble.bytesToFree() >= 1000 * 1000);
        }
        await(helper().closeConnection());
        holder.reset();
        SqliteFullDisk::fill({});
        SqliteFullDisk::makeReadOnly({});
        if (cause == QLatin1String("lockLink"))
            QCOMPARE(BackupTestWorld::readFile(linked), QByteArray("someone else's file\n"));
        if (cause == QLatin1String("lockDanglingLink"))
            QVERIFY(!QFileInfo::exists(linked));
        // Whatever stood at the lock's name is left there as it was.
        if (cause == QLatin1String("lockLink") || cause == QLatin1String("lockDanglingLink"))
            QVERIFY(QFileInfo(lock).isSymLink());
        if (cause == QLatin1String("lockFolder"))
            QVERIFY(QFileInfo(lock).isDir());
        removeLockCause();

        QCOMPARE(said, fault);
        if (!fault.isEmpty()) {
            // Left as it was, byte for byte, with nothing beside it.
            QCOMPARE(digest(path), before);
            QVERIFY(setAside().isEmpty());
            QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
            // Once the cause is gone, the same file opens, brought up to date, its rows all there (a damaged one is
            // set aside then, and the backup put in its place).
            const std::optional<DatabaseRecoveryInfo> next = await(helper().restorer().ensureDatabaseIntegrity());
            await(helper().closeConnection());
            QCOMPARE(next.has_value(), file == QLatin1String("garbage"));
            QCOMPARE(BackupTestWorld::markerOf(path), marker);
            QCOMPARE(quorvel::tests::SqliteFile(path).scalar(QStringLiteral("PRAGMA user_version")),
                     QString::number(tables::kVersion));
            return;
        }
        // Damaged: kept under its ".corrupt_" name, which the start reports, and the backup put in its place.
        QVERIFY(info && info->restored);
        QCOMPARE(setAside().size(), 1);
        const QString kept = m_world->dataFolder() + QLatin1Char('/') + setAside().first();
        QCOMPARE(info->setAsideAs, std::optional<QString>(kept));
        QCOMPARE(digest(kept), before);
        QCOMPARE(BackupTestWorld::markerOf(path), marker);
    }

    // The database file, or the data folder, is a link to a drive that is not mounted: the start says the place
    // cannot be reached, and makes, restores and locks nothing through the link or over it, however good the backup
    // beside it. Once the drive is back, the register behind the link opens as it is.
    void linkToADriveThatIsNotThere_data()
    {
        QTest::addColumn<bool>("folderIsTheLink");
        QTest::newRow("database file is the link") << false;
        QTest::newRow("data folder is the link") << true;
    }
    void linkToADriveThatIsNotThere()
    {
        QFETCH(bool, folderIsTheLink);
        const QString path = m_world->databasePath();
        // The drive's mount point is there, empty: nothing of the drive is.
        const QString mountPoint = m_world->root() + QStringLiteral("/media/Work");
        QVERIFY(QDir().mkpath(mountPoint));
        const QString onTheDrive = mountPoint + QStringLiteral("/Quorvel");
        const QString link = folderIsTheLink ? m_world->dataFolder() : path;
        const QString target = folderIsTheLink ? onTheDrive : onTheDrive + QStringLiteral("/Quorvel_DB.db");
        if (folderIsTheLink) {
            QVERIFY(QDir(m_world->dataFolder()).removeRecursively());
        } else {
            BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                          QStringLiteral("b14"));
        }
        QVERIFY(QFile::link(target, link));
        const QStringList before = QDir(QFileInfo(link).absolutePath()).entryList(QDir::AllEntries | QDir::System);

        QString said;
        QString place;
        try {
            await(helper().restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            said = faultName(trouble.fault());
            place = trouble.place();
            QCOMPARE(trouble.path(), path);
        }
        await(helper().closeConnection());
        QCOMPARE(said, QStringLiteral("unreachable"));
        QCOMPARE(place, target);
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(QDir(mountPoint).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), QStringList());
        QCOMPARE(QDir(QFileInfo(link).absolutePath()).entryList(QDir::AllEntries | QDir::System), before);

        // The drive comes back with the register on it.
        BackupTestWorld::makeDatabase(onTheDrive + QStringLiteral("/Quorvel_DB.db"), QStringLiteral("live"));
        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        await(helper().closeConnection());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(BackupTestWorld::markerOf(path), QStringLiteral("live"));
    }

    // Something that is no regular file stands where the register belongs: the start says so, never reads it (a pipe
    // would make it wait for ever), sets nothing aside and puts no backup over it, however good the backup beside it.
    void notARegularFile_isToldAndLeft_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("named pipe") << "pipe";
        QTest::newRow("socket") << "socket";
    }
    void notARegularFile_isToldAndLeft()
    {
        QFETCH(QString, kind);
        const QString path = m_world->databasePath();
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        const QString made =
            kind == QLatin1String("pipe") ? quorvel::tests::makeNamedPipe(path) : quorvel::tests::makeSocketEntry(path);
        if (made.isEmpty())
            QSKIP("the system would not make that entry here");
        QString said;
        try {
            await(helper().restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            said = faultName(trouble.fault());
            QCOMPARE(trouble.path(), path);
        }
        await(helper().closeConnection());
        QCOMPARE(said, QStringLiteral("notAFile"));
        QFileInfo there(path);
        QVERIFY(there.exists() && !there.isFile());
        QVERIFY(setAside().isEmpty());
        QVERIFY(!QFileInfo::exists(path + QStringLiteral("-journal")));
        QCOMPARE(BackupTestWorld::markerOf(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db")),
                 QStringLiteral("b14"));
    }

    // A copy of the program that is ending (a restart) lets the data folder go within the wait: the new one starts.
    void folderLetGoDuringTheWait_starts()
    {
        BackupTestWorld::makeDatabase(m_world->databasePath(), QStringLiteral("live"));
        auto holder = std::make_unique<Holder>(QStringLiteral("folder"), m_world->databasePath());
        QVERIFY(holder->ready());
        helper().restorer().setFolderClaimWaitForTests(std::chrono::seconds(60));
        QTimer::singleShot(0, this, [&holder] { holder.reset(); });
        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
    }
};

QUORVEL_TEST_MAIN_WITH_CHILD(TestDatabaseRestorerTrouble, argc == 4 && QString::fromLocal8Bit(argv[1]) == kChildFlag,
                             runChild)

#include "tst_database_restorer_trouble.moc"
