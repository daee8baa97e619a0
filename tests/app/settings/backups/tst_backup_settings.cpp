// The Database card's actions over a temporary register, a memory keyring and its own preferences: encryption and
// its password, backups on demand, the backup folder, and imports of plain and encrypted backups.
#include "app/data/backup/backup_service.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/settings/backups/backup_settings.h"
#include "tests/app/data/backup/backup_test_world.h"
#include "tests/support/scripted_disk.h"
#include "tests/support/scripted_settings_platform.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::BackupTestWorld;
using quorvel::tests::ScriptedSettingsPlatform;
using quorvel::tests::SettingsScript;

class TestBackupSettings : public QObject {
    Q_OBJECT
    std::unique_ptr<BackupTestWorld> m_world;
    std::shared_ptr<SettingsScript> m_script;
    std::unique_ptr<BackupSettings> m_backups;

    QStringList backupFiles() const
    {
        return QDir(m_world->dataFolder()).entryList({QStringLiteral("Quorvel_DB_backup_*")}, QDir::Files, QDir::Name);
    }
    QString lastNotice() const
    {
        if (m_script->notices.isEmpty())
            return QString();
        const SettingsScript::Notice &notice = m_script->notices.last();
        return notice.title + QLatin1Char('|') + notice.message;
    }
    std::optional<QString> storedPassword() { return await(m_world->secrets().read(BackupService::kPasswordKey)); }

private slots:
    void init()
    {
        S::load(QStringLiteral("en"));
        m_world = std::make_unique<BackupTestWorld>(QStringLiteral("backupSettings"));
        BackupTestWorld::makeDatabase(m_world->databasePath(), QStringLiteral("ours"));
        await(BackupTestWorld::helper().database());
        m_script = std::make_shared<SettingsScript>();
        m_backups = std::make_unique<BackupSettings>(BackupTestWorld::helper(),
                                                     std::make_shared<ScriptedSettingsPlatform>(m_script));
        await(m_backups->loadAll());
    }
    void cleanup()
    {
        m_backups.reset();
        m_world.reset();
    }

    void encryption_tickCancelSetUntickForget()
    {
        QVERIFY(!m_backups->isEncryptionOn());
        // Ticked and cancelled: the box stays clear and nothing is stored.
        await(m_backups->toggleBackupEncryption(true));
        QCOMPARE(m_script->passwordPrompts, QStringList{QStringLiteral("Set backup password|Save|confirm")});
        QVERIFY(!m_backups->isEncryptionOn());
        QCOMPARE(storedPassword(), std::nullopt);

        m_script->password = QStringLiteral("secret");
        await(m_backups->toggleBackupEncryption(true));
        QVERIFY(m_backups->isEncryptionOn() && m_backups->isPasswordSet());
        QCOMPARE(storedPassword(), std::optional(QStringLiteral("secret")));
        await(m_backups->runDatabaseBackupNow());
        QVERIFY2(backupFiles().size() == 1 && backupFiles().first().endsWith(QStringLiteral(".db.enc")),
                 qPrintable(backupFiles().join(QLatin1Char(' '))));
        QVERIFY2(lastNotice().startsWith(QStringLiteral("Ok|Backup saved: ")), qPrintable(lastNotice()));
        QVERIFY(m_backups->lastBackupLine().startsWith(QStringLiteral("Last backup: 20")));

        // Cleared: the password stays, the next backup is plain.
        await(m_backups->toggleBackupEncryption(false));
        QVERIFY(!m_backups->isEncryptionOn() && m_backups->isPasswordSet());
        m_world->clock().m_now = m_world->clock().m_now.addSecs(60);
        await(m_backups->runDatabaseBackupNow());
        QCOMPARE(backupFiles().size(), 2);
        QVERIFY(backupFiles().filter(QRegularExpression(QStringLiteral("\\.db$"))).size() == 1);
        QCOMPARE(storedPassword(), std::optional(QStringLiteral("secret")));

        await(m_backups->forgetBackupPassword());
        QVERIFY(!m_backups->isEncryptionOn() && !m_backups->isPasswordSet());
        QCOMPARE(storedPassword(), std::nullopt);
        QCOMPARE(lastNotice(), QStringLiteral("Ok|Removed saved password on this computer."));
    }

    // The box shows what is stored: a keyring that refuses a new password leaves encryption as it was and says why,
    // and one that cannot be read when the page loads leaves the switch as stored, with the reason.
    void encryption_followsTheKeyringsRefusals()
    {
        BackupService &service = BackupTestWorld::helper().backups();
        m_script->password = QStringLiteral("secret");
        m_world->secrets().failNextCall();
        await(m_backups->toggleBackupEncryption(true));
        QVERIFY(!m_backups->isEncryptionOn() && !m_backups->isPasswordSet());
        QVERIFY(!service.isBackupEncryptionEnabled());
        QCOMPARE(storedPassword(), std::nullopt);
        QCOMPARE(lastNotice(),
                 QStringLiteral("Error|The system keyring did not save the password: the credential store is locked"));

        // A refused change keeps the password before it, and encryption on.
        await(m_backups->toggleBackupEncryption(true));
        QVERIFY(m_backups->isEncryptionOn() && service.isBackupEncryptionEnabled());
        m_script->password = QStringLiteral("another");
        m_world->secrets().failNextCall();
        await(m_backups->changeBackupPassword());
        QVERIFY(m_backups->isEncryptionOn() && m_backups->isPasswordSet());
        QCOMPARE(storedPassword(), std::optional(QStringLiteral("secret")));
        QVERIFY2(lastNotice().startsWith(QStringLiteral("Error|The system keyring did not save")),
                 qPrintable(lastNotice()));

        m_world->secrets().failNextCall(QStringLiteral("the keyring is not answering"));
        await(m_backups->loadAll());
        QVERIFY(m_backups->isEncryptionOn());
        QVERIFY(!m_backups->isPasswordSet());
        QCOMPARE(lastNotice(),
                 QStringLiteral("Error|The system keyring could not be read: the keyring is not answering"));
    }

    // A keyring that is locked (its unlock dismissed) or cannot be read is said as such, never as "not set": the box
    // and "Forget" stay true to what is stored, and only while encryption is on (backups need the password then) is
    // it an error on the page. Once the keyring answers again, the page says what it holds.
    void passwordStatus_keyringLockedOrUnreadable_data()
    {
        QTest::addColumn<QString>("keyring"); // "locked", "unreadable" or "open"
        QTest::addColumn<bool>("stored");     // a password is stored
        QTest::addColumn<bool>("encryption");
        QTest::addColumn<QString>("status");
        QTest::addColumn<bool>("forget");
        QTest::addColumn<QString>("notice");
        const QString locked = QStringLiteral("Password: the keyring is locked; the password cannot be read now");
        const QString unknown = QStringLiteral("Password: unknown; the keyring cannot be read");
        const QString lockedNotice = QStringLiteral(
            "Error|The system keyring could not be read: the keyring is locked; the password cannot be read now");
        QTest::newRow("locked, encryption on") << "locked" << true << true << locked << true << lockedNotice;
        QTest::newRow("locked, encryption off") << "locked" << true << false << locked << true << "";
        QTest::newRow("unreadable, encryption on")
            << "unreadable" << true << true << unknown << true
            << "Error|The system keyring could not be read: no keychain service is available";
        QTest::newRow("unreadable, encryption off") << "unreadable" << false << false << unknown << false << "";
        QTest::newRow("open, stored") << "open" << true << true << "Password: set (saved in the desktop's keyring)"
                                      << true << "";
        QTest::newRow("open, nothing stored") << "open" << false << false << "Password: not set" << false << "";
    }
    void passwordStatus_keyringLockedOrUnreadable()
    {
        QFETCH(QString, keyring);
        QFETCH(bool, stored);
        QFETCH(bool, encryption);
        QFETCH(QString, status);
        QFETCH(bool, forget);
        QFETCH(QString, notice);
        if (stored)
            m_world->storePassword();
        BackupTestWorld::helper().backups().setBackupEncryptionEnabled(encryption);
        m_world->secrets().setLocked(keyring == QLatin1String("locked"));
        if (keyring == QLatin1String("unreadable"))
            m_world->secrets().failAlways(QStringLiteral("no keychain service is available"));
        m_script->notices.clear();
        await(m_backups->loadAll());

        QCOMPARE(m_backups->passwordStatusLine(), status);
        QCOMPARE(m_backups->canForgetPassword(), forget);
        QCOMPARE(m_backups->isEncryptionOn(), encryption);
        QCOMPARE(m_backups->isPasswordSet(), keyring == QLatin1String("open") && stored);
        QCOMPARE(lastNotice(), notice);
        QVERIFY(m_script->notices.size() <= 1);

        // The keyring answers again: the page says what it holds.
        m_world->secrets().setLocked(false);
        m_world->secrets().failAlways(std::nullopt);
        m_script->notices.clear();
        await(m_backups->loadAll());
        QCOMPARE(m_backups->passwordStatusLine(), stored ? QStringLiteral("Password: set (saved in the desktop's "
                                                                          "keyring)")
                                                         : QStringLiteral("Password: not set"));
        QCOMPARE(m_backups->canForgetPassword(), stored);
        QCOMPARE(m_backups->isEncryptionOn(), encryption);
        QCOMPARE(lastNotice(), QString());
    }

    // "Forget" on a locked keyring removes nothing and says why; encryption and the password stay as they were.
    void forget_onALockedKeyring_changesNothing()
    {
        m_world->storePassword();
        BackupTestWorld::helper().backups().setBackupEncryptionEnabled(true);
        m_world->secrets().setLocked(true);
        await(m_backups->loadAll());
        await(m_backups->forgetBackupPassword());
        QCOMPARE(lastNotice(), QStringLiteral("Error|The system keyring did not remove the password: the keyring is "
                                              "locked; the password cannot be read now"));
        QVERIFY(m_backups->isEncryptionOn());
        QCOMPARE(m_backups->passwordState(), BackupService::PasswordState::locked);
        QVERIFY(BackupTestWorld::helper().backups().isBackupEncryptionEnabled());
        m_world->secrets().setLocked(false);
        QCOMPARE(storedPassword(), std::optional(QString(BackupTestWorld::kPassword)));
    }

    // "Back up now" with encryption on and the keyring locked: the backup asks the keyring again and says it is
    // locked; the log never says that no password is stored. Unlocked, the next backup is written.
    void backupNow_onALockedKeyring_saysItIsLocked()
    {
        m_world->storePassword();
        BackupTestWorld::helper().backups().setBackupEncryptionEnabled(true);
        m_world->secrets().setLocked(true);
        await(m_backups->loadAll());
        static QStringList logged;
        logged.clear();
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &message) { logged.append(message); });
        await(m_backups->runDatabaseBackupNow());
        qInstallMessageHandler(previous);

        QCOMPARE(backupFiles(), QStringList());
        QCOMPARE(lastNotice(), QStringLiteral("Error|Failed to run backup: The backup was not written: the keyring is "
                                              "locked, so the backup password cannot be read now. Unlock the keyring "
                                              "and try again."));
        QVERIFY2(logged.filter(QStringLiteral("no password is stored")).isEmpty(), qPrintable(logged.join(u'\n')));
        QVERIFY2(!logged.filter(QStringLiteral("Backup failed: ")).isEmpty(), qPrintable(logged.join(u'\n')));

        m_world->secrets().setLocked(false);
        await(m_backups->runDatabaseBackupNow());
        QVERIFY2(lastNotice().startsWith(QStringLiteral("Ok|Backup saved: ")), qPrintable(lastNotice()));
        QCOMPARE(backupFiles().size(), 1);
    }

    // "Back up now" that wrote nothing is a failure with its reason, never "Backup completed.".
    void backupNow_thatWritesNothing_fails()
    {
        m_world->storePassword();
        BackupTestWorld::helper().backups().setBackupEncryptionEnabled(true);
        await(m_backups->loadAll());
        QVERIFY(m_backups->isPasswordSet());
        // The keyring lost the password behind the page's back.
        await(m_world->secrets().remove(BackupService::kPasswordKey));
        await(m_backups->runDatabaseBackupNow());
        QCOMPARE(backupFiles(), QStringList());
        QVERIFY2(lastNotice().startsWith(QStringLiteral("Error|Failed to run backup: ")), qPrintable(lastNotice()));
        QVERIFY(!m_backups->isBackupRunning());

        // Encryption on without a password, as the page knows it: refused before anything is written.
        await(m_backups->loadAll());
        await(m_backups->runDatabaseBackupNow());
        QCOMPARE(lastNotice(), QStringLiteral("Error|Failed to run backup: Missing backup password."));
    }

    // "Back up now" into a chosen folder that cannot take it (read-only here) never says "Backup saved": the notice
    // is an error naming the chosen folder and why, and the folder beside the database where a copy was kept; the
    // page shows the trouble until a backup reaches the chosen folder, and the last backup as the copy kept.
    void backupNow_chosenFolderUnusable_failsAndNamesTheCopyKept()
    {
        const QString chosen = m_world->root() + QStringLiteral("/external");
        QVERIFY(QDir().mkpath(chosen));
        m_world->preferences().setString(preference_keys::kAutoBackupDirectory, chosen);
        auto disk = std::make_shared<tests::ScriptedDisk>();
        disk->makeReadOnly(true);
        BackupTestWorld::helper().backups().setFileSystem(disk);
        await(m_backups->loadAll());
        int changes = 0;
        connect(m_backups.get(), &BackupSettings::changed, this, [&changes] { ++changes; });

        await(m_backups->runDatabaseBackupNow());
        const QString cause =
            QStringLiteral("The backup could not go to the chosen folder %1: its drive is read-only. A "
                           "copy was kept beside the database instead, in %2; it is not on the "
                           "chosen drive.")
                .arg(chosen, m_world->dataFolder());
        QCOMPARE(lastNotice(), QStringLiteral("Error|Failed to run backup: ") + cause);
        QCOMPARE(m_script->notices.size(), 1);
        QCOMPARE(backupFiles().size(), 1);
        QCOMPARE(m_backups->lastBackupPath(), m_world->dataFolder() + QLatin1Char('/') + backupFiles().first());
        QCOMPARE(m_backups->backupTrouble(), cause);
        QVERIFY(changes > 0);

        disk->makeReadOnly(false);
        await(m_backups->runDatabaseBackupNow());
        QVERIFY2(lastNotice().startsWith(QStringLiteral("Ok|Backup saved: ") + chosen), qPrintable(lastNotice()));
        QCOMPARE(m_backups->backupTrouble(), std::nullopt);
    }

    // While a backup runs, an import does not start (and the other way round).
    void importWhileABackupRuns_doesNothing()
    {
        m_script->backupFile = m_world->root() + QStringLiteral("/theirs.db");
        BackupTestWorld::makeDatabase(*m_script->backupFile, QStringLiteral("theirs"));
        QCoro::Task<> backup = m_backups->runDatabaseBackupNow();
        QVERIFY(m_backups->isBusy());
        await(m_backups->importDatabaseBackup());
        await(std::move(backup));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("ours"));
        QVERIFY(!m_backups->isBusy());
    }

    void importPicker_opensWhereTheBackupsAre_data()
    {
        QTest::addColumn<QString>("chosen");   // the chosen backup folder, under the test's root; "" for none
        QTest::addColumn<bool>("backupMade");  // a backup is made into the chosen folder, then the choice cleared
        QTest::addColumn<QString>("expected"); // "data" beside the database, or the chosen folder's name
        QTest::newRow("nothing chosen: beside the database") << "" << false << "data";
        QTest::newRow("a chosen folder") << "mine" << false << "mine";
        QTest::newRow("a chosen folder that is gone: beside the database") << "gone" << false << "data";
        QTest::newRow("no folder chosen now: the last backup's") << "mine" << true << "mine";
    }

    void importPicker_opensWhereTheBackupsAre()
    {
        QFETCH(QString, chosen);
        QFETCH(bool, backupMade);
        QFETCH(QString, expected);
        if (!chosen.isEmpty()) {
            const QString folder = m_world->root() + u'/' + chosen;
            if (chosen != QLatin1String("gone"))
                QDir().mkpath(folder);
            m_world->preferences().setString(preference_keys::kAutoBackupDirectory, folder);
            await(m_backups->loadAll());
        }
        if (backupMade) {
            await(m_backups->runDatabaseBackupNow());
            QVERIFY2(lastNotice().startsWith(QStringLiteral("Ok|")), qPrintable(lastNotice()));
            m_backups->clearAutoBackupDirectory();
            QVERIFY(!m_backups->backupFolder());
        }
        await(m_backups->importDatabaseBackup()); // the picker is cancelled
        const QString folder =
            expected == QLatin1String("data") ? m_world->dataFolder() : m_world->root() + u'/' + expected;
        QCOMPARE(m_script->backupPickerFolders, QStringList{QFileInfo(folder).absoluteFilePath()});
    }

    void import_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("encrypted");
        QTest::addColumn<QString>("password"); // null: the prompt is cancelled
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<QString>("marker"); // the register's marker after the import
        QTest::addColumn<QString>("notice");
        QTest::newRow("plain") << "theirs.db" << false << QString() << ""
                               << "theirs"
                               << "Ok|Database imported from backup.";
        QTest::newRow("encrypted, upper case")
            << "theirs.ENC" << true << BackupTestWorld::kPassword << "Enter backup password|Import"
            << "theirs"
            << "Ok|Database imported from backup.";
        QTest::newRow("wrong password") << "theirs.db.enc" << true << "wrong"
                                        << "Enter backup password|Import"
                                        << "ours"
                                        << "Error|Failed to import backup: ";
        QTest::newRow("password cancelled") << "theirs.db.enc" << true << QString() << "Enter backup password|Import"
                                            << "ours"
                                            << "";
    }
    void import()
    {
        QFETCH(QString, fileName);
        QFETCH(bool, encrypted);
        QFETCH(QString, password);
        QFETCH(QString, prompt);
        QFETCH(QString, marker);
        QFETCH(QString, notice);
        const QString file = m_world->root() + QLatin1Char('/') + fileName;
        if (encrypted)
            BackupTestWorld::makeEncrypted(file, QStringLiteral("theirs"));
        else
            BackupTestWorld::makeDatabase(file, QStringLiteral("theirs"));
        m_script->backupFile = file;
        if (!password.isNull())
            m_script->password = password;
        await(m_backups->importDatabaseBackup());
        QCOMPARE(m_script->passwordPrompts, prompt.isEmpty() ? QStringList() : QStringList{prompt});
        if (notice.isEmpty())
            QCOMPARE(lastNotice(), QString());
        else
            QVERIFY2(lastNotice().startsWith(notice), qPrintable(lastNotice()));
        // The register the program uses now, read through its own connection.
        auto db = await(BackupTestWorld::helper().database());
        QCOMPARE(await(db->rawQuery(QStringLiteral("SELECT name FROM marker"))).first().value("name").toString(),
                 marker);
        QCOMPARE(QFile::exists(m_world->databasePath() + QStringLiteral(".bak")), marker == QStringLiteral("theirs"));
        QVERIFY(!m_backups->isBusy());
    }

    // Another program's SQLite file, plain or in a backup container, is refused with the import's error notice and
    // the register stays the one in use.
    void import_anotherProgramsFile_refused_data()
    {
        QTest::addColumn<bool>("encrypted");
        QTest::newRow("plain") << false;
        QTest::newRow("in a container") << true;
    }
    void import_anotherProgramsFile_refused()
    {
        QFETCH(bool, encrypted);
        const QString plain = m_world->root() + QStringLiteral("/theirs.sqlite");
        tests::SqliteFile(plain).exec(QStringLiteral("CREATE TABLE foo(x); INSERT INTO foo VALUES (1);"));
        m_script->backupFile = plain;
        if (encrypted) {
            m_script->backupFile = plain + QStringLiteral(".enc");
            BackupTestWorld::seal(plain, *m_script->backupFile);
            m_script->password = BackupTestWorld::kPassword;
        }
        await(m_backups->importDatabaseBackup());
        QCOMPARE(lastNotice(), QStringLiteral("Error|Failed to import backup: The file is not a Quorvel database."));
        QCOMPARE(BackupTestWorld::markerOf(m_world->databasePath()), QStringLiteral("ours"));
        QVERIFY(!QFile::exists(m_world->databasePath() + QStringLiteral(".bak")));
        QVERIFY(!m_backups->isBusy());
    }

    void folder_chosenResetAndLabelled()
    {
        const QString folder = m_world->root() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(folder));
        QCOMPARE(m_backups->backupFolderLabel(), QStringLiteral("Default: app data folder"));
        m_script->picked = folder;
        await(m_backups->selectAutoBackupDirectory());
        QCOMPARE(m_backups->backupFolder(), std::optional(folder));
        QCOMPARE(m_backups->backupFolderLabel(), folder);
        QCOMPARE(lastNotice(), QStringLiteral("Ok|Backup folder set."));
        m_backups->clearAutoBackupDirectory();
        QCOMPARE(m_backups->backupFolder(), std::nullopt);
        QCOMPARE(BackupTestWorld::helper().backups().getAutoBackupDirectory(), std::nullopt);

        m_script->write = SettingsScript::Write::refused;
        await(m_backups->selectAutoBackupDirectory());
        QCOMPARE(lastNotice(), QStringLiteral("Error|No write permission for the selected folder."));
        QCOMPARE(m_backups->backupFolder(), std::nullopt);
    }

    void lastBackupLine_readsTheStoredTime_data()
    {
        QTest::addColumn<QString>("stamp");
        QTest::addColumn<QString>("line");
        QTest::newRow("a time") << "2026-03-05T17:02:41.123"
                                << "Last backup: 2026-03-05 17:02";
        QTest::newRow("not a time") << "yesterday"
                                    << "Last backup: no data";
        QTest::newRow("empty") << ""
                               << "Last backup: no data";
    }
    void lastBackupLine_readsTheStoredTime()
    {
        QFETCH(QString, stamp);
        QFETCH(QString, line);
        m_world->preferences().setString(QStringLiteral("last_backup_timestamp"), stamp);
        await(m_backups->loadLastBackupInfo());
        QCOMPARE(m_backups->lastBackupLine(), line);
    }
};

QUORVEL_TEST_MAIN(TestBackupSettings)

#include "tst_backup_settings.moc"
