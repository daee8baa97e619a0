#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/test_environment.h"

#include <QScopeGuard>
#include <QThread>

#include <atomic>

#include <unistd.h>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;

namespace {

const QByteArray kGarbage = QByteArrayLiteral("These are not the bytes of a database.\n");
// Orders with long notes, %1 of them, to make a file of many pages.
const QString kManyOrders = QStringLiteral(
    "INSERT INTO klient(nazwa) VALUES ('Acme'); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
    "WHERE i < %1) INSERT INTO zlecenie(klient_id, opis_zlecenia, notatka) SELECT 1, 'Order ' || i, "
    "hex(randomblob(450)) FROM n;");

// A database of several pages cut in half: the header is right, the rest is gone.
void makeTruncated(const QString &path, const QString &marker)
{
    BackupTestWorld::makeDatabase(path, marker);
    quorvel::tests::SqliteFile(path).exec(
        QStringLiteral("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                       "WHERE i < 400) INSERT INTO filler SELECT randomblob(100) FROM n;"));
    QFile file(path);
    QVERIFY(file.resize(file.size() / 2));
}

// A user id that owns nothing here: files given to it stand for files another user planted.
constexpr uid_t kOtherUser = 4242;

// Whether this process may give a file away (it runs as root, as in CI).
bool canGiveFilesAway()
{
    const QString probe = QDir::tempPath() + QStringLiteral("/give-away-probe");
    BackupTestWorld::writeFile(probe, "x");
    const bool given = ::chown(QFile::encodeName(probe).constData(), kOtherUser, kOtherUser) == 0;
    QFile::remove(probe);
    return given;
}

// A valid SQLite file that the script fills, in place of any file there.
void makeSqlite(const QString &path, const QString &script)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    quorvel::tests::SqliteFile(path).exec(script);
}

// "where=kind:marker": a file under the test's root. Kinds: plain, enc, garbage, truncated; foreign (another
// program's tables), foreignsettings (another program's "settings" table), bare6 (version 6, no tables); partial
// (ours without the user table) and brokenopen (ours, but the first open fails), both readable; planted and
// plantedenc (a plain or encrypted backup given to another user); link (a link to the file named by the marker).
void makeFile(const QString &root, const QString &spec)
{
    const QString where = spec.section(QLatin1Char('='), 0, 0);
    const QString kind = spec.section(QLatin1Char('='), 1).section(QLatin1Char(':'), 0, 0);
    const QString marker = spec.section(QLatin1Char(':'), 1);
    const QString path = root + QLatin1Char('/') + where;
    const QStringList ours{"plain", "partial", "brokenopen", "planted"};
    if (ours.contains(kind))
        BackupTestWorld::makeDatabase(path, marker);
    else if (kind == QLatin1String("enc") || kind == QLatin1String("plantedenc"))
        BackupTestWorld::makeEncrypted(path, marker);
    else if (kind == QLatin1String("garbage"))
        BackupTestWorld::writeFile(path, kGarbage);
    else if (kind == QLatin1String("truncated"))
        makeTruncated(path, marker);
    else if (kind == QLatin1String("foreign"))
        makeSqlite(path, QStringLiteral("CREATE TABLE notes(id INTEGER PRIMARY KEY, body TEXT); "
                                        "INSERT INTO notes(body) VALUES ('not ours');"));
    else if (kind == QLatin1String("foreignsettings"))
        makeSqlite(path, QStringLiteral("CREATE TABLE settings(name TEXT PRIMARY KEY, data BLOB); "
                                        "INSERT INTO settings VALUES ('theme', 'dark');"));
    else if (kind == QLatin1String("bare6"))
        makeSqlite(path, QStringLiteral("PRAGMA user_version = 6;"));
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(root + QLatin1Char('/') + marker, path));
    else
        QFAIL(qPrintable(QStringLiteral("unknown kind ") + kind));

    if (kind == QLatin1String("partial"))
        quorvel::tests::SqliteFile(path).exec(QStringLiteral("DROP TABLE user;"));
    if (kind == QLatin1String("brokenopen"))
        quorvel::tests::SqliteFile(path).exec(
            QStringLiteral("DROP TABLE app_usage_daily; CREATE VIEW app_usage_daily AS SELECT 1 AS seconds;"));
    if (kind.startsWith(QLatin1String("planted")))
        QVERIFY(::chown(QFile::encodeName(path).constData(), kOtherUser, kOtherUser) == 0);
}

// Holds the deep check at its first run, the file's read lock taken, until a write of the database asks it to yield
// or the test lets it go; later runs read on.
class DeepCheckHold {
public:
    DatabaseFileValidator::Hold hold()
    {
        return [this](const quorvel::engine::YieldingReaders::Reader &reader) {
            if (m_entered.exchange(true))
                return;
            while (!reader.askedToYield() && !m_released)
                QThread::msleep(1);
            m_askedToYield = reader.askedToYield();
        };
    }
    bool entered() const { return m_entered; }
    bool askedToYield() const { return m_askedToYield; }
    void release() { m_released = true; }

private:
    std::atomic<bool> m_entered{false};
    std::atomic<bool> m_released{false};
    std::atomic<bool> m_askedToYield{false};
};

} // namespace

class TestDatabaseRestorer : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }

private slots:
    void init() { m_world = std::make_unique<BackupTestWorld>(QStringLiteral("restore")); }
    void cleanup() { m_world.reset(); }

    void restore_data()
    {
        QTest::addColumn<QStringList>("files"); // the database and the backups, as makeFile reads them
        QTest::addColumn<QString>("password");  // stored password; null for none
        QTest::addColumn<QString>("outcome");   // "untouched", "fresh" or "restored"
        QTest::addColumn<QString>("marker");    // the database's marker afterwards; empty when there is no file
        QTest::addColumn<QDateTime>("date");    // the backup's date; invalid for its modification time
        QTest::addColumn<bool>("setAside");     // a ".corrupt_" file holds the old database

        const QString db = QStringLiteral("data/Quorvel_DB.db=");
        const QString b = QStringLiteral("data/Quorvel_DB_backup_");
        const QString pw = BackupTestWorld::kPassword;
        const QString none;
        const QDateTime d14(QDate(2025, 3, 14), QTime(0, 0));
        const QDateTime d13(QDate(2025, 3, 13), QTime(0, 0));

        QTest::newRow("good database: untouched")
            << QStringList{db + "plain:live", b + "20250314.db=plain:b14"} << none << "untouched"
            << "live" << QDateTime() << false;
        QTest::newRow("missing, no backups: fresh") << QStringList() << none << "fresh"
                                                    << "" << QDateTime() << false;
        QTest::newRow("missing: newest dated backup wins")
            << QStringList{b + "20250312.db=plain:b12", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << false;
        QTest::newRow("on-demand backup beats the day's daily one")
            << QStringList{b + "20250314.db=plain:b14", b + "20250314_091502.db=plain:b14x"} << none << "restored"
            << "b14x" << QDateTime(QDate(2025, 3, 14), QTime(9, 15, 2)) << false;
        QTest::newRow("encrypted, no password stored: skipped")
            << QStringList{b + "20250314.db.enc=enc:e14", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("encrypted, wrong password: skipped")
            << QStringList{b + "20250314.db.enc=enc:e14", b + "20250313.db=plain:b13"} << "wrong"
            << "restored"
            << "b13" << d13 << false;
        QTest::newRow("encrypted with the stored password: used")
            << QStringList{b + "20250314.db.enc=enc:e14", b + "20250313.db=plain:b13"} << pw << "restored"
            << "e14" << d14 << false;
        QTest::newRow("backup folder's newer backup wins")
            << QStringList{"external/Quorvel_DB_backup_20250314.db=plain:x14", b + "20250313.db=plain:b13"} << none
            << "restored"
            << "x14" << d14 << false;
        QTest::newRow("database folder's newer backup wins")
            << QStringList{"external/Quorvel_DB_backup_20250312.db=plain:x12", b + "20250313.db=plain:b13"} << none
            << "restored"
            << "b13" << d13 << false;
        QTest::newRow("legacy name read by its date")
            << QStringList{"data/app_database_backup_2024-12-31.db=plain:l"} << none << "restored"
            << "l" << QDateTime(QDate(2024, 12, 31), QTime(0, 0)) << false;
        QTest::newRow("undated name: its modification time")
            << QStringList{"data/app_database_backup_2024-12-31.db=plain:l", b + "latest.db=plain:u"} << none
            << "restored"
            << "u" << QDateTime() << false;
        QTest::newRow("backup that is no database: skipped")
            << QStringList{b + "20250314.db=garbage:", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("truncated backup: skipped")
            << QStringList{b + "20250314.db=truncated:t14", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("file that is no database: set aside, replaced")
            << QStringList{db + "garbage:", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("truncated database: set aside, replaced")
            << QStringList{db + "truncated:live", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("damaged database, no usable backup: set aside")
            << QStringList{db + "garbage:", b + "20250314.db.enc=enc:e14"} << none << "fresh"
            << "" << QDateTime() << true;

        // A file that is not our database is set aside as it is, never filled with our tables.
        QTest::newRow("another program's tables: set aside untouched, replaced")
            << QStringList{db + "foreign:", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("another program's settings table: set aside untouched, replaced")
            << QStringList{db + "foreignsettings:", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("version 6 without tables: set aside untouched, replaced")
            << QStringList{db + "bare6:", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("one of our tables missing: set aside untouched, replaced")
            << QStringList{db + "partial:live", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("does not open: set aside untouched, replaced")
            << QStringList{db + "brokenopen:live", b + "20250314.db=plain:b14"} << none << "restored"
            << "b14" << d14 << true;
        QTest::newRow("another program's file, no usable backup: set aside")
            << QStringList{db + "foreign:", b + "20250314.db=foreign:"} << none << "fresh"
            << "" << QDateTime() << true;

        // Only a regular file of this user, not dated after now, holding our tables and opening, is restored.
        QTest::newRow("backup of another program: skipped")
            << QStringList{b + "20250314.db=foreign:", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("backup that does not open: skipped")
            << QStringList{b + "20250314.db=brokenopen:x14", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("backup dated after today: tried last")
            << QStringList{b + "20991231.db=plain:planted", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("backup dated tomorrow: tried last")
            << QStringList{b + "20250315.db=plain:b15", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        // The clock stands at 2025-03-14 09:15:02: a name with a time is compared with that moment.
        QTest::newRow("backup named for later today: tried last")
            << QStringList{b + "20250314_235959.db=plain:late", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("backup named for the next second: tried last")
            << QStringList{b + "20250314_091503.db=plain:next", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        // Only backups named for later than now: the first of them that is good is restored, never an empty database.
        QTest::newRow("only a backup dated tomorrow: restored")
            << QStringList{b + "20250315.db=plain:b15"} << none << "restored"
            << "b15" << QDateTime(QDate(2025, 3, 15), QTime(0, 0)) << false;
        QTest::newRow("damaged, only later-dated backups: the newest good one restored")
            << QStringList{db + "garbage:", b + "20991231.db=garbage:", b + "20260101_120000.db=plain:late",
                           b + "20250401.db=plain:april"}
            << none << "restored"
            << "late" << QDateTime(QDate(2026, 1, 1), QTime(12, 0)) << true;
        QTest::newRow("a later-dated backup after an older good one: the older one")
            << QStringList{b + "20250315.db=plain:b15", b + "20250101.db=plain:jan"} << none << "restored"
            << "jan" << QDateTime(QDate(2025, 1, 1), QTime(0, 0)) << false;
        QTest::newRow("backup named for this second: used")
            << QStringList{b + "20250314_091502.db=plain:now", b + "20250313.db=plain:b13"} << none << "restored"
            << "now" << QDateTime(QDate(2025, 3, 14), QTime(9, 15, 2)) << false;
        QTest::newRow("backup from earlier today: used")
            << QStringList{b + "20250314_080000.db=plain:early", b + "20250313.db=plain:b13"} << none << "restored"
            << "early" << QDateTime(QDate(2025, 3, 14), QTime(8, 0)) << false;
        QTest::newRow("today's daily backup: used")
            << QStringList{b + "20250314.db=plain:b14", b + "20250313.db=plain:b13"} << none << "restored"
            << "b14" << d14 << false;
        QTest::newRow("backup of another user: skipped")
            << QStringList{b + "20250314.db=planted:p14", b + "20250313.db=plain:b13"} << none << "restored"
            << "b13" << d13 << false;
        QTest::newRow("encrypted backup of another user: skipped")
            << QStringList{b + "20250314.db.enc=plantedenc:p14", b + "20250313.db=plain:b13"} << pw << "restored"
            << "b13" << d13 << false;
        QTest::newRow("link to a database: skipped")
            << QStringList{"data/elsewhere.db=plain:x", b + "20250314.db=link:data/elsewhere.db",
                           b + "20250313.db=plain:b13"}
            << none << "restored"
            << "b13" << d13 << false;
    }

    void restore()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, password);
        QFETCH(QString, outcome);
        QFETCH(QString, marker);
        QFETCH(QDateTime, date);
        QFETCH(bool, setAside);
        if (files.join(QLatin1Char(',')).contains(QLatin1String("=planted")) && !canGiveFilesAway())
            QSKIP("giving a file to another user needs root; the test runs as root in CI");
        // The backup folder the user picked, which is there.
        QVERIFY(QDir().mkpath(m_world->root() + QStringLiteral("/external")));
        helper().backups().setAutoBackupDirectory(m_world->root() + QStringLiteral("/external"));
        for (const QString &file : files)
            makeFile(m_world->root(), file);
        if (!password.isNull())
            m_world->storePassword(password);
        const QByteArray before =
            QFile::exists(m_world->databasePath()) ? BackupTestWorld::readFile(m_world->databasePath()) : QByteArray();

        const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());

        QCOMPARE(info.has_value(), outcome != QLatin1String("untouched"));
        if (info) {
            QCOMPARE(info->restored, outcome == QLatin1String("restored"));
            QCOMPARE(info->backupDate.has_value(), info->restored);
            QCOMPARE(info->restoredFile.has_value(), info->restored);
            if (info->restored && !info->restoredFile->endsWith(QLatin1String(".enc"))) {
                // The file named is the one whose content was put in place.
                QCOMPARE(BackupTestWorld::markerOf(*info->restoredFile), marker);
                QCOMPARE(info->datedAfterNow, marker == QLatin1String("b15") || marker == QLatin1String("late"));
            }
            if (info->restored) {
                const QDateTime expected =
                    date.isValid() ? date
                                   : QFileInfo(m_world->root() + QStringLiteral("/data/Quorvel_DB_backup_latest.db"))
                                         .lastModified();
                QCOMPARE(*info->backupDate, expected);
            }
        }
        QCOMPARE(QFile::exists(m_world->databasePath()), !marker.isEmpty());
        if (!marker.isEmpty())
            QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), marker);
        const QStringList archived =
            QDir(m_world->dataFolder())
                .entryList({QStringLiteral("Quorvel_DB.db.corrupt_20250314_091502")}, QDir::Files);
        QCOMPARE(archived.size(), setAside ? 1 : 0);
        if (setAside)
            QCOMPARE(BackupTestWorld::readFile(m_world->dataFolder() + QLatin1Char('/') + archived.first()), before);
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }

    // The check against backups named for the future, at 17:30 local time: a name with a time of day against the
    // moment, a name with a day only against today's date.
    void datedAfterNow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("future");
        const QString b = QStringLiteral("Quorvel_DB_backup_");
        QTest::newRow("today 23:59:59") << b + "20250314_235959.db" << true;
        QTest::newRow("today 17:30:01") << b + "20250314_173001.db" << true;
        QTest::newRow("today 17:30:00, now") << b + "20250314_173000.db" << false;
        QTest::newRow("today 09:15:02") << b + "20250314_091502.db" << false;
        QTest::newRow("today 23:59:59, encrypted") << b + "20250314_235959.db.enc" << true;
        QTest::newRow("today, day only") << b + "20250314.db" << false;
        QTest::newRow("tomorrow, day only") << b + "20250315.db" << true;
        QTest::newRow("tomorrow 00:00:00") << b + "20250315_000000.db.enc" << true;
        QTest::newRow("yesterday 23:59:59") << b + "20250313_235959.db" << false;
        QTest::newRow("legacy, tomorrow") << "app_database_backup_2025-03-15.db" << true;
        QTest::newRow("legacy, today") << "app_database_backup_14-03-2025.db" << false;
        QTest::newRow("no date") << b + "latest.db" << false;
        QTest::newRow("no such time") << b + "20250314_246000.db" << false;
    }

    void datedAfterNow()
    {
        QFETCH(QString, name);
        QFETCH(bool, future);
        const QDateTime now(QDate(2025, 3, 14), QTime(17, 30));
        QCOMPARE(DatabaseRestorer::isDatedAfterNow(QFileInfo(QStringLiteral("/backups/") + name), now), future);
        // The same moment given in UTC reads the same.
        QCOMPARE(DatabaseRestorer::isDatedAfterNow(QFileInfo(QStringLiteral("/backups/") + name), now.toUTC()), future);
    }

    // The database damaged or missing, and the good backups encrypted while the keyring cannot be read (locked, or
    // no keyring running): nothing is restored from an older plain backup and no empty database is made. The start
    // is told why (backupsLocked), the damaged file is back in its place as it was, and nothing is set aside. Once
    // the keyring answers, or with the password typed for the retry, the encrypted backup is restored.
    void encryptedBackups_keyringUnreadable_noEmptyDatabase_data()
    {
        QTest::addColumn<QString>("database"); // "garbage" or "missing"
        QTest::addColumn<QString>("keyring");  // "locked" or "absent"
        QTest::addColumn<QString>("then");     // "unlocked" or "typed"
        QTest::addColumn<bool>("olderPlain");  // an older plain backup lies beside the encrypted one
        QTest::newRow("damaged, locked, unlocked") << "garbage"
                                                   << "locked"
                                                   << "unlocked" << false;
        QTest::newRow("damaged, locked, older plain backup, typed") << "garbage"
                                                                    << "locked"
                                                                    << "typed" << true;
        QTest::newRow("damaged, no keyring, typed") << "garbage"
                                                    << "absent"
                                                    << "typed" << false;
        QTest::newRow("missing, no keyring, older plain backup, unlocked") << "missing"
                                                                           << "absent"
                                                                           << "unlocked" << true;
    }
    void encryptedBackups_keyringUnreadable_noEmptyDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QString, keyring);
        QFETCH(QString, then);
        QFETCH(bool, olderPlain);
        const QString b = QStringLiteral("data/Quorvel_DB_backup_");
        if (database == QLatin1String("garbage"))
            makeFile(m_world->root(), QStringLiteral("data/Quorvel_DB.db=garbage:"));
        makeFile(m_world->root(), b + QStringLiteral("20250314.db.enc=enc:e14"));
        if (olderPlain)
            makeFile(m_world->root(), b + QStringLiteral("20250313.db=plain:b13"));
        m_world->storePassword();
        m_world->secrets().setLocked(keyring == QLatin1String("locked"));
        if (keyring == QLatin1String("absent"))
            m_world->secrets().failAlways(QStringLiteral("no keychain service is available"));
        // The data folder's lock file, which the check takes first, aside.
        const auto listing = [this] {
            QStringList names = BackupTestWorld::filesIn(m_world->dataFolder());
            names.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".lock")); });
            return names;
        };
        const QStringList before = listing();

        const auto troubleOf = [this]() -> std::optional<DatabaseFault> {
            try {
                await(helper().restorer().ensureDatabaseIntegrity());
            } catch (const DatabaseUnavailable &trouble) {
                return trouble.fault();
            }
            return std::nullopt;
        };
        QCOMPARE(troubleOf(), std::optional(DatabaseFault::backupsLocked));
        QCOMPARE(listing(), before);
        if (database == QLatin1String("garbage"))
            QCOMPARE(BackupTestWorld::readFile(m_world->databasePath()), kGarbage);
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());

        if (then == QLatin1String("typed")) {
            // A wrong password typed: told so, and still nothing changes.
            helper().restorer().setTypedBackupPassword(QStringLiteral("not the password"));
            QCOMPARE(troubleOf(), std::optional(DatabaseFault::backupPasswordWrong));
            QCOMPARE(listing(), before);
            helper().restorer().setTypedBackupPassword(BackupTestWorld::kPassword);
        } else {
            m_world->secrets().setLocked(false);
            m_world->secrets().failAlways(std::nullopt);
        }
        const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());
        QVERIFY(info && info->restored);
        QCOMPARE(info->restoredFile, m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db.enc"));
        QCOMPARE(info->setAsideAs.has_value(), database == QLatin1String("garbage"));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("e14"));
        // The typed password was used once and never stored.
        QCOMPARE(m_world->secrets().entries().value(BackupService::kPasswordKey), BackupTestWorld::kPassword);
    }

    // The database damaged or missing while the backup folder the user chose is on a drive that is not connected
    // (the folder gone from its empty mount point, or the mount point itself gone): no empty database is made and no
    // older backup from beside the database takes the place of the newer ones on that drive. The start is told why,
    // naming the folder, and the damaged file stays where it was. With the drive back, its backup is restored.
    void chosenBackupFolderUnreachable_noEmptyDatabase_data()
    {
        QTest::addColumn<QString>("database");   // "garbage" or "missing"
        QTest::addColumn<QString>("mountPoint"); // "empty" (left behind) or "gone"
        QTest::addColumn<bool>("olderBesideIt"); // an older backup lies beside the database
        QTest::newRow("damaged, empty mount point") << "garbage"
                                                    << "empty" << false;
        QTest::newRow("damaged, mount point gone, older backup beside") << "garbage"
                                                                        << "gone" << true;
        QTest::newRow("missing, empty mount point, older backup beside") << "missing"
                                                                         << "empty" << true;
    }
    void chosenBackupFolderUnreachable_noEmptyDatabase()
    {
        QFETCH(QString, database);
        QFETCH(QString, mountPoint);
        QFETCH(bool, olderBesideIt);
        if (database == QLatin1String("garbage"))
            makeFile(m_world->root(), QStringLiteral("data/Quorvel_DB.db=garbage:"));
        if (olderBesideIt)
            makeFile(m_world->root(), QStringLiteral("data/Quorvel_DB_backup_20250301.db=plain:b01"));
        const QString drive = m_world->root() + QStringLiteral("/media/usb");
        const QString chosen = drive + QStringLiteral("/Backups");
        if (mountPoint == QLatin1String("empty"))
            QVERIFY(QDir().mkpath(drive));
        helper().backups().setAutoBackupDirectory(chosen);
        const auto listing = [this] {
            QStringList names = BackupTestWorld::filesIn(m_world->dataFolder());
            names.removeIf([](const QString &name) { return name.endsWith(QLatin1String(".lock")); });
            return names;
        };
        const QStringList before = listing();

        std::optional<DatabaseUnavailable> told;
        try {
            await(helper().restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            told = trouble;
        }
        QVERIFY(told);
        QCOMPARE(told->fault(), DatabaseFault::backupFolderUnreachable);
        QCOMPARE(told->place(), chosen);
        QCOMPARE(listing(), before);
        if (database == QLatin1String("garbage"))
            QCOMPARE(BackupTestWorld::readFile(m_world->databasePath()), kGarbage);
        // Nothing is made on the internal disk in the drive's place.
        QVERIFY(!QFileInfo::exists(chosen));

        // The drive is connected again.
        makeFile(m_world->root(), QStringLiteral("media/usb/Backups/Quorvel_DB_backup_20250314.db=plain:b14"));
        const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());
        QVERIFY(info && info->restored);
        QCOMPARE(info->restoredFile, chosen + QStringLiteral("/Quorvel_DB_backup_20250314.db"));
        QCOMPARE(info->setAsideAs.has_value(), database == QLatin1String("garbage"));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("b14"));
    }

    // A backup named for later today, planted beside yesterday's at 17:30, is passed over for yesterday's.
    void backupPlantedForLaterToday_yesterdaysIsRestored()
    {
        m_world->clock().m_now = QDateTime(QDate(2025, 3, 14), QTime(17, 30));
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314_235959.db"),
                                      QStringLiteral("planted"));
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250313.db"),
                                      QStringLiteral("b13"));
        const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());
        QVERIFY(info && info->restored);
        QCOMPARE(*info->backupDate, QDateTime(QDate(2025, 3, 13), QTime(0, 0)));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("b13"));
    }

    void restoredDatabase_opensWithoutItsStaleJournal()
    {
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        BackupTestWorld::writeFile(m_world->databasePath() + QStringLiteral("-journal"), kGarbage);
        QVERIFY(await(helper().restorer().ensureDatabaseIntegrity())->restored);
        QVERIFY(!QFile::exists(m_world->databasePath() + QStringLiteral("-journal")));
        QCOMPARE(
            BackupTestWorld::readFile(m_world->databasePath() + QStringLiteral(".corrupt_20250314_091502-journal")),
            kGarbage);
        auto db = await(helper().database());
        QCOMPARE(await(db->rawQuery(QStringLiteral("SELECT name FROM marker"))).first().value(QStringLiteral("name")),
                 QVariant(QStringLiteral("b14")));
    }

    // A connection already open is checked on itself, and kept when the file passes.
    void goodDatabaseAlreadyOpen_isCheckedAndKept()
    {
        BackupTestWorld::makeDatabase(m_world->databasePath(), QStringLiteral("live"));
        const std::shared_ptr<quorvel::engine::Database> open = await(helper().database());

        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        QCOMPARE(await(helper().database()).get(), open.get());
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("live"));
    }

    // Damage far from every table's ends passes the start, which reads little of a large file; the deep check of the
    // open database finds it, and the restore after the start sets the file aside and puts the backup in its place.
    void damageDeepInTheFile_passesTheStartAndTheDeepCheckFindsIt_data()
    {
        QTest::addColumn<bool>("damaged");
        QTest::newRow("damaged page") << true;
        QTest::newRow("whole file") << false;
    }
    void damageDeepInTheFile_passesTheStartAndTheDeepCheckFindsIt()
    {
        QFETCH(bool, damaged);
        BackupTestWorld::makeDatabase(m_world->databasePath(), QStringLiteral("live"));
        quorvel::tests::SqliteFile(m_world->databasePath()).exec(kManyOrders.arg(4000));
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        if (damaged)
            QVERIFY(BackupTestWorld::damagePageInTheMiddle(m_world->databasePath()) > 0);

        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        QCOMPARE(await(helper().restorer().isOpenDatabaseDamaged()), damaged);
        if (!damaged)
            return;
        const DatabaseRecoveryInfo info = await(helper().restorer().restoreDamagedDatabase());
        QVERIFY(info.restored);
        QCOMPARE(info.backupDate, std::optional(QDateTime(QDate(2025, 3, 14), QTime(0, 0))));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("b14"));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath() + QStringLiteral(".corrupt_20250314_091502")),
                 QStringLiteral("live"));
        QVERIFY(!await(helper().restorer().isOpenDatabaseDamaged()));
    }

    // The deep check reads on a connection of its own. Held while it has the file's read lock, it lets a read of the
    // database answer; a write waits only until the check lets go of the file, and goes through. The check runs again
    // after it and still tells a damaged file from a whole one.
    void deepCheck_letsTheDatabaseReadAndWriteMeanwhile_data()
    {
        QTest::addColumn<bool>("write");
        QTest::addColumn<bool>("damaged");
        QTest::newRow("read, whole file") << false << false;
        QTest::newRow("read, damaged page") << false << true;
        QTest::newRow("write, whole file") << true << false;
        QTest::newRow("write, damaged page") << true << true;
    }
    void deepCheck_letsTheDatabaseReadAndWriteMeanwhile()
    {
        QFETCH(bool, write);
        QFETCH(bool, damaged);
        const QString path = m_world->databasePath();
        BackupTestWorld::makeDatabase(path, QStringLiteral("live"));
        quorvel::tests::SqliteFile(path).exec(kManyOrders.arg(4000));
        if (damaged)
            QVERIFY(BackupTestWorld::damagePageInTheMiddle(path) > 0);
        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        const std::shared_ptr<quorvel::engine::Database> db = await(helper().database());

        DeepCheckHold hold;
        helper().restorer().setDeepCheckHoldForTests(hold.hold());
        const auto letGo = qScopeGuard([&hold] { hold.release(); });
        const auto found = std::make_shared<std::optional<bool>>();
        QCoro::connect(helper().restorer().isOpenDatabaseDamaged(), this, [found](bool damage) { *found = damage; });
        QTRY_VERIFY(hold.entered());

        if (write) {
            try {
                QVERIFY(await(db->rawInsert(QStringLiteral("INSERT INTO klient(nazwa) VALUES ('Beside the check')"))) >
                        0);
            } catch (const std::exception &error) {
                QFAIL(error.what());
            }
            QVERIFY(hold.askedToYield());
        } else {
            const auto marker = std::make_shared<QVariant>();
            QCoro::connect(
                db->rawQuery(QStringLiteral("SELECT name FROM marker")), this,
                [marker](const quorvel::engine::Rows &rows) { *marker = rows.first().value(QStringLiteral("name")); });
            QTRY_COMPARE(*marker, QVariant(QStringLiteral("live")));
            QVERIFY(!found->has_value());
            hold.release();
        }
        QTRY_VERIFY_WITH_TIMEOUT(found->has_value(), 30000);
        QCOMPARE(**found, damaged);
        if (write)
            QCOMPARE(quorvel::tests::SqliteFile(path).scalar(
                         QStringLiteral("SELECT count(*) FROM klient WHERE nazwa = 'Beside the check'")),
                     QStringLiteral("1"));
    }

    // A file that cannot be opened or moved aside is never deleted: nothing is restored over it.
    void databaseThatCannotBeMovedAside_staysAsItIs()
    {
        // The archive's name is 24 characters longer than the database's path: past PATH_MAX it cannot exist.
        const int length = 4070; // the database's path 4084 characters, the archive's 4108
        QString folder = m_world->root();
        while (folder.size() + 201 < length)
            folder += QLatin1Char('/') + QString(200, QLatin1Char('d'));
        if (folder.size() + 1 < length)
            folder += QLatin1Char('/') + QString(length - folder.size() - 1, QLatin1Char('e'));
        const QString databasePath = folder + QStringLiteral("/Quorvel_DB.db");
        QVERIFY(QDir().mkpath(folder));
        BackupTestWorld::writeFile(databasePath, kGarbage);
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        helper().backups().setAutoBackupDirectory(m_world->dataFolder());
        helper().setDatabasePath(folder);

        // SQLite takes no path that long either: the start says it cannot open the file, and restores nothing.
        bool told = false;
        try {
            await(helper().restorer().ensureDatabaseIntegrity());
        } catch (const DatabaseUnavailable &trouble) {
            told = trouble.fault() == DatabaseFault::noAccess;
        }
        QVERIFY(told);
        QCOMPARE(BackupTestWorld::readFile(databasePath), kGarbage);
        helper().setDatabasePath(m_world->dataFolder());
    }

    void folderAtTheDatabasePath_leftAlone()
    {
        QVERIFY(QDir().mkpath(m_world->databasePath()));
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        const std::optional<DatabaseRecoveryInfo> info = await(helper().restorer().ensureDatabaseIntegrity());
        QVERIFY(info && !info->restored);
        QVERIFY(QFileInfo(m_world->databasePath()).isDir());
        QDir(m_world->databasePath()).removeRecursively();
    }

    // A file with no tables yet (a start that ended before the first tables were written) is the program's own to
    // fill: it is opened in place, not set aside for a backup.
    void databaseWithoutTablesYet_isFilledInPlace()
    {
        makeSqlite(m_world->databasePath(), QStringLiteral("CREATE TABLE scratch(x); DROP TABLE scratch;"));
        BackupTestWorld::makeDatabase(m_world->dataFolder() + QStringLiteral("/Quorvel_DB_backup_20250314.db"),
                                      QStringLiteral("b14"));
        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        await(helper().closeConnection());
        const quorvel::tests::SqliteFile database(m_world->databasePath());
        QCOMPARE(database.scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
        QCOMPARE(database.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'marker'")),
                 QStringLiteral("0"));
        QCOMPARE(BackupTestWorld::filesIn(m_world->dataFolder()),
                 (QStringList{"Quorvel_DB.db", "Quorvel_DB.db.lock", "Quorvel_DB_backup_20250314.db"}));
    }

    void staleTempFolders_removedAtStart()
    {
        QDir().mkpath(QDir::tempPath() + QStringLiteral("/quorvel_db_backup_Ab12Cd/inner"));
        BackupTestWorld::writeFile(QDir::tempPath() + QStringLiteral("/quorvel_db_restore_Ef34Gh/restored_database.db"),
                                   kGarbage);
        QCOMPARE(BackupTestWorld::tempFolders().size(), 2);
        BackupTestWorld::makeDatabase(m_world->databasePath(), QStringLiteral("live"));
        QCOMPARE(await(helper().restorer().ensureDatabaseIntegrity()), std::nullopt);
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }
};

QUORVEL_TEST_MAIN(TestDatabaseRestorer)
#include "tst_database_restorer.moc"
