#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/special_files.h"
#include "tests/support/test_environment.h"

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::SqliteFile;

namespace {

QString fixtureText(const QString &name)
{
    return QString::fromUtf8(BackupTestWorld::readFile(QStringLiteral(QUORVEL_TESTS_DIR "/app/data/fixtures/") + name));
}

} // namespace

class TestDatabaseImporter : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;

    DatabaseHelper &helper() { return DatabaseHelper::instance(); }
    QString path(const QString &name) const { return m_world->root() + QLatin1Char('/') + name; }
    QString bak() const { return m_world->databasePath() + QStringLiteral(".bak"); }

    // The marker of the database the helper has open.
    QString liveMarker()
    {
        auto db = await(helper().database());
        return await(db->rawQuery(QStringLiteral("SELECT name FROM marker"))).first().value("name").toString();
    }

    // The clients and the company row of the register the helper has open.
    QStringList registerRows()
    {
        auto db = await(helper().database());
        QStringList rows;
        for (const QString &query : {QStringLiteral("SELECT nazwa FROM klient ORDER BY id"),
                                     QStringLiteral("SELECT company_name FROM user ORDER BY id")}) {
            for (const quorvel::engine::Row &row : await(db->rawQuery(query)))
                rows.append(row.at(0).toString());
        }
        return rows;
    }

    // The failure's text, as the settings screen shows it after "Failed to import backup: ".
    QString importFailure(const QString &file, std::optional<QString> password = std::nullopt)
    {
        try {
            await(helper().importer().importDatabaseFromFile(file, std::move(password)));
        } catch (const std::exception &error) {
            return QString::fromUtf8(error.what());
        }
        return QString();
    }

private slots:
    void init()
    {
        m_world = std::make_unique<BackupTestWorld>(QStringLiteral("import"));
        auto db = await(helper().database());
        await(db->execute(QStringLiteral("CREATE TABLE marker(name TEXT)")));
        await(db->execute(QStringLiteral("INSERT INTO marker VALUES ('old')")));
    }
    void cleanup() { m_world.reset(); }

    void import_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("given");  // password passed; null for none
        QTest::addColumn<QString>("stored"); // password stored; null for none
        const QString none;
        const QString pw = BackupTestWorld::kPassword;
        QTest::newRow("plain backup") << "Quorvel_DB_backup_20250314.db" << false << none << none;
        QTest::newRow("any SQLite file") << "clients.sqlite" << false << none << none;
        QTest::newRow("encrypted, password given") << "Quorvel_DB_backup_20250314.db.enc" << true << pw << none;
        QTest::newRow("encrypted, stored password") << "Quorvel_DB_backup_20250314.db.enc" << true << none << pw;
        QTest::newRow("container under a .db name") << "Quorvel_DB_backup_20250314.db" << true << none << pw;
    }

    void import()
    {
        QFETCH(QString, name);
        QFETCH(bool, encrypted);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        if (encrypted)
            BackupTestWorld::makeEncrypted(path(name), QStringLiteral("new"));
        else
            BackupTestWorld::makeDatabase(path(name), QStringLiteral("new"));
        if (!stored.isNull())
            m_world->storePassword(stored);
        await(helper().importer().importDatabaseFromFile(path(name), given.isNull() ? std::nullopt
                                                                                    : std::optional<QString>(given)));
        QCOMPARE(liveMarker(), QStringLiteral("new"));
        QCOMPARE(BackupTestWorld::markerOf(bak()), QStringLiteral("old"));
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }

    void refused_data()
    {
        QTest::addColumn<QString>("kind"); // of the file to import
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("failure");
        const QString none;
        const QString pw = BackupTestWorld::kPassword;
        QTest::newRow("wrong password") << "enc"
                                        << "wrong" << pw << "Wrong password or damaged backup";
        QTest::newRow("blank password") << "enc"
                                        << " " << pw << "Password must not be empty";
        QTest::newRow("no password") << "enc" << none << none << "Missing password for encrypted backup";
        QTest::newRow("container under a .db name, no password")
            << "enc-as-db" << none << none << "Missing password for encrypted backup";
        QTest::newRow("not a database") << "text" << none << none << "Invalid database file";
        QTest::newRow("empty file") << "empty" << none << none << "Invalid database file";
        QTest::newRow("truncated database") << "truncated" << none << none << "Invalid database file";
        QTest::newRow("truncated container") << "enc-truncated" << pw << none << "Wrong password or damaged backup";
        QTest::newRow("missing file") << "missing" << none << none << "Cannot read the file: No such file or directory";
        // Nobody writes to them: an open or read that waited would hang the import, and the backups behind its lock.
        QTest::newRow("named pipe") << "pipe" << none << none << "Only a regular file can be imported: %1";
        QTest::newRow("named pipe under a container's name")
            << "pipe-enc" << pw << pw << "Only a regular file can be imported: %1";
        QTest::newRow("folder") << "folder" << none << none << "Only a regular file can be imported: %1";
    }

    void refused()
    {
        QFETCH(QString, kind);
        QFETCH(QString, given);
        QFETCH(QString, stored);
        QFETCH(QString, failure);
        const QString file = path((kind.startsWith(QLatin1String("enc")) && kind != QLatin1String("enc-as-db")) ||
                                          kind == QLatin1String("pipe-enc")
                                      ? QStringLiteral("picked.db.enc")
                                      : QStringLiteral("picked.db"));
        if (kind.startsWith(QLatin1String("pipe")))
            QVERIFY(!quorvel::tests::makeNamedPipe(file).isEmpty());
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkpath(file));
        if (kind.startsWith(QLatin1String("enc")))
            BackupTestWorld::makeEncrypted(file, QStringLiteral("new"));
        if (kind == QLatin1String("enc-truncated"))
            QVERIFY(QFile(file).resize(QFileInfo(file).size() - 100));
        if (kind == QLatin1String("text"))
            BackupTestWorld::writeFile(file, "name,price\nlogo,100\n");
        if (kind == QLatin1String("empty"))
            BackupTestWorld::writeFile(file, QByteArray());
        if (kind == QLatin1String("truncated")) {
            BackupTestWorld::makeDatabase(file, QStringLiteral("new"));
            SqliteFile(file).exec(QStringLiteral("CREATE TABLE filler(x); WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                                                 "SELECT i + 1 FROM n WHERE i < 400) INSERT INTO filler SELECT "
                                                 "randomblob(100) FROM n;"));
            QVERIFY(QFile(file).resize(QFileInfo(file).size() / 2));
        }
        if (!stored.isNull())
            m_world->storePassword(stored);
        QCOMPARE(importFailure(file, given.isNull() ? std::nullopt : std::optional<QString>(given)),
                 failure.contains(QLatin1String("%1")) ? failure.arg(file) : failure);
        QCOMPARE(liveMarker(), QStringLiteral("old"));
        QVERIFY(!QFile::exists(bak()));
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
        // Nothing was left waiting with the backup lock: a backup runs at once.
        QVERIFY(await(helper().backups().autoBackupDatabase(true)).has_value());
    }

    void twoImports_bakHoldsTheDatabaseBeforeTheSecond()
    {
        BackupTestWorld::makeDatabase(path("first.db"), QStringLiteral("first"));
        BackupTestWorld::makeDatabase(path("second.db"), QStringLiteral("second"));
        await(helper().importer().importDatabaseFromFile(path("first.db")));
        await(helper().importer().importDatabaseFromFile(path("second.db")));
        QCOMPARE(liveMarker(), QStringLiteral("second"));
        QCOMPARE(BackupTestWorld::markerOf(bak()), QStringLiteral("first"));
    }

    // A file nobody could mean as this register is refused before anything of the register moves: the open file
    // stays as it was, and so does the copy an earlier import left.
    void notOurDatabase_refused_data()
    {
        QTest::addColumn<bool>("ours");      // the file starts as a database of the current layout
        QTest::addColumn<QString>("script"); // then this runs on it
        QTest::addColumn<bool>("encrypted");
        const QString foreign = QStringLiteral("CREATE TABLE foo(x); INSERT INTO foo VALUES (1);");
        const QString newer = QStringLiteral("PRAGMA user_version = %1;").arg(tables::kVersion + 1);
        QTest::newRow("another program's table") << false << foreign << false;
        QTest::newRow("another program's table, in a container") << false << foreign << true;
        QTest::newRow("another program's table at our version")
            << false << QStringLiteral("CREATE TABLE foo(x); PRAGMA user_version = %1;").arg(tables::kVersion) << false;
        QTest::newRow("no tables") << false << QStringLiteral("CREATE TABLE foo(x); DROP TABLE foo;") << false;
        QTest::newRow("ours without the company table") << true << QStringLiteral("DROP TABLE user;") << false;
        QTest::newRow("ours, from a newer version") << true << newer << false;
        QTest::newRow("ours, from a newer version, in a container") << true << newer << true;
        QTest::newRow("clashing with our tables")
            << false << QStringLiteral("CREATE TABLE settings(x); CREATE TABLE marker(name TEXT);") << false;
    }

    void notOurDatabase_refused()
    {
        QFETCH(bool, ours);
        QFETCH(QString, script);
        QFETCH(bool, encrypted);
        auto db = await(helper().database());
        await(db->execute(QStringLiteral("INSERT INTO klient (nazwa) VALUES ('Atelier Zięba')")));
        await(db->execute(QStringLiteral("INSERT INTO user (company_name) VALUES ('Studio Kos')")));
        BackupTestWorld::makeDatabase(bak(), QStringLiteral("earlier"));
        const QByteArray live = BackupTestWorld::readFile(m_world->databasePath());

        const QString plain = path(QStringLiteral("theirs.db"));
        if (ours)
            BackupTestWorld::makeDatabase(plain, QStringLiteral("new"));
        SqliteFile(plain).exec(script);
        QString picked = plain;
        std::optional<QString> password;
        if (encrypted) {
            picked = path(QStringLiteral("theirs.db.enc"));
            BackupTestWorld::seal(plain, picked);
            password = BackupTestWorld::kPassword;
        }

        QCOMPARE(importFailure(picked, password), QStringLiteral("Invalid database file"));
        QCOMPARE(BackupTestWorld::readFile(m_world->databasePath()), live);
        QCOMPARE(BackupTestWorld::markerOf(bak()), QStringLiteral("earlier"));
        QCOMPARE(registerRows(), QStringList({QStringLiteral("Atelier Zięba"), QStringLiteral("Studio Kos")}));
        QCOMPARE(liveMarker(), QStringLiteral("old"));
        QVERIFY(BackupTestWorld::tempFolders().isEmpty());
    }

    // A file of the first layout is taken and brought up to date as at the start, with its rows.
    void olderSchema_upgradedOnReopen_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("in a container") << true;
    }

    void olderSchema_upgradedOnReopen()
    {
        QFETCH(bool, encrypted);
        QString picked = path("v1.db");
        SqliteFile(picked).exec(fixtureText(QStringLiteral("schema_v1.sql")));
        std::optional<QString> password;
        if (encrypted) {
            picked = path("v1.db.enc");
            BackupTestWorld::seal(path("v1.db"), picked);
            password = BackupTestWorld::kPassword;
        }
        await(helper().importer().importDatabaseFromFile(picked, password));
        auto db = await(helper().database());
        QCOMPARE(await(db->rawQuery(QStringLiteral("PRAGMA user_version"))).first().at(0).toInt(), tables::kVersion);
        QCOMPARE(await(db->rawQuery(QStringLiteral("SELECT opis_zlecenia FROM zlecenie"))).size(), 1);
        QCOMPARE(registerRows(), QStringList({QStringLiteral("Atelier Zięba")}));
        QCOMPARE(await(db->rawQuery(QStringLiteral("SELECT czas_trwania_sekundy FROM sesje_pracy"))).size(), 1);
    }

    void settings_readFromTheImportedFile()
    {
        await(helper().settings().insertOrUpdateSetting(QStringLiteral("hourly_rate"), QStringLiteral("100")));
        await(helper().database());
        await(helper().closeConnection());
        QVERIFY(QFile::copy(m_world->databasePath(), path("theirs.db")));
        SqliteFile(path("theirs.db"))
            .exec(QStringLiteral("UPDATE settings SET value = '250' WHERE key = 'hourly_rate'"));
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("hourly_rate"))), QStringLiteral("100"));
        await(helper().importer().importDatabaseFromFile(path("theirs.db")));
        QCOMPARE(await(helper().settings().getSetting(QStringLiteral("hourly_rate"))), QStringLiteral("250"));
    }

    // Which program opens folders is this computer's: an import keeps it, set or not.
    void bridgeSettings_stayThisComputers_data()
    {
        QTest::addColumn<QString>("ours"); // empty: not stored here
        QTest::addColumn<QString>("expectedUse");
        QTest::addColumn<QString>("expectedPath");
        QTest::newRow("set here") << "/opt/bridge/ours"
                                  << "true"
                                  << "/opt/bridge/ours";
        QTest::newRow("never set here") << ""
                                        << "false"
                                        << "";
    }
    void bridgeSettings_stayThisComputers()
    {
        QFETCH(QString, ours);
        QFETCH(QString, expectedUse);
        QFETCH(QString, expectedPath);
        await(helper().database());
        await(helper().closeConnection());
        QVERIFY(QFile::copy(m_world->databasePath(), path("theirs.db")));
        SqliteFile(path("theirs.db"))
            .exec(QStringLiteral("INSERT INTO settings (key, value) VALUES ('use_bridge', 'true'), "
                                 "('bridge_path', '/tmp/their/program')"));
        if (!ours.isEmpty()) {
            await(helper().settings().insertOrUpdateSetting(QStringLiteral("use_bridge"), QStringLiteral("true")));
            await(helper().settings().insertOrUpdateSetting(QStringLiteral("bridge_path"), ours));
        }
        await(helper().importer().importDatabaseFromFile(path("theirs.db")));
        helper().settings().clearCache();
        QCOMPARE(await(helper().settings().getSettingSafe(QStringLiteral("use_bridge"))), std::optional(expectedUse));
        QCOMPARE(await(helper().settings().getSettingSafe(QStringLiteral("bridge_path"))), std::optional(expectedPath));
    }

    void staleJournalFiles_removed()
    {
        BackupTestWorld::makeDatabase(path("new.db"), QStringLiteral("new"));
        for (const QString &suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")})
            BackupTestWorld::writeFile(m_world->databasePath() + suffix, "left over");
        await(helper().importer().importDatabaseFromFile(path("new.db")));
        QVERIFY(!QFile::exists(m_world->databasePath() + QStringLiteral("-wal")));
        QVERIFY(!QFile::exists(m_world->databasePath() + QStringLiteral("-shm")));
        QCOMPARE(liveMarker(), QStringLiteral("new"));
    }

    void fileThatDoesNotOpenAsOurs_putsThePreviousBack()
    {
        // A file of our first layout whose upgrade cannot run: a view stands where a later version adds a table.
        SqliteFile(path("clash.db")).exec(fixtureText(QStringLiteral("schema_v1.sql")));
        SqliteFile(path("clash.db")).exec(QStringLiteral("CREATE VIEW app_usage_daily AS SELECT 1 AS seconds;"));
        const QString failure = importFailure(path("clash.db"));
        QVERIFY2(failure.contains(QStringLiteral("already exists")), qPrintable(failure));
        QCOMPARE(liveMarker(), QStringLiteral("old"));
    }
};

QUORVEL_TEST_MAIN(TestDatabaseImporter)
#include "tst_database_importer.moc"
