// The credential store against a real desktop keyring: gnome-keyring's Secret Service on a private session bus, as
// scripts/keyring-session starts it (it names its temporary folder, which holds every file of the session, in
// KEYRING_SESSION_ROOT). Without a Secret Service, a child process shows that storing fails and writes nothing.
#include "app/data/backup/backup_service.h"
#include "app/data/db/database_helper.h"
#include "engine/secure/keychain_secure_store.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include <unistd.h>

using quorvel::app::BackupService;
using quorvel::app::DatabaseHelper;
using quorvel::engine::KeychainSecureStore;
using quorvel::engine::SecureStore;
using quorvel::engine::SecureStoreError;
using quorvel::tests::await;

namespace {

const char *const kChildFlag = "--store-without-keyring";
// A password no file holds by chance: a file that holds these bytes holds the password in the clear.
const QString kCanary = QStringLiteral("qv-canary-7Hs2xQ9p-zażółć");

// How an operation of the store ended: "stored", "none", "value <text>" or "error <message>".
QString outcome(QCoro::Task<> task)
{
    try {
        await(std::move(task));
        return QStringLiteral("stored");
    } catch (const SecureStoreError &error) {
        return QStringLiteral("error ") + QString::fromStdString(error.what());
    } catch (const std::exception &error) {
        return QStringLiteral("unexpected ") + QString::fromStdString(error.what());
    }
}

QString outcome(QCoro::Task<std::optional<QString>> task)
{
    try {
        const std::optional<QString> value = await(std::move(task));
        return value ? QStringLiteral("value ") + *value : QStringLiteral("none");
    } catch (const SecureStoreError &error) {
        return QStringLiteral("error ") + QString::fromStdString(error.what());
    }
}

std::optional<QString> readKey(SecureStore &store, const QString &key)
{
    return await(store.read(key));
}

// Every file under the folder (sockets aside), recursively.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    return files;
}

// The files under the folder that hold the text in the clear, as UTF-8 or as UTF-16.
QStringList filesHolding(const QString &folder, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    const QByteArray utf16(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    QStringList holding;
    for (const QString &path : filesUnder(folder)) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            holding << path + QStringLiteral(" (unreadable)");
            continue;
        }
        const QByteArray bytes = file.readAll();
        if (bytes.contains(utf8) || bytes.contains(utf16))
            holding << path;
    }
    return holding;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The child: with whatever session bus its parent gave it, stores the password through the store and through the
// backup service, reads it back, and writes one line per attempt on standard output.
int storeWithoutKeyring(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    KeychainSecureStore store;
    DatabaseHelper helper;
    BackupService backups(helper);
    const QStringList lines = {outcome(store.write(BackupService::kPasswordKey, kCanary)),
                               outcome(backups.setBackupEncryptionPassword(QLatin1Char(' ') + kCanary)),
                               outcome(store.read(BackupService::kPasswordKey))};
    std::fputs(qPrintable(lines.join(QLatin1Char('\n')) + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
    return 0;
}

} // namespace

class TestKeychainSecureStore : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        m_sessionRoot = qEnvironmentVariable("KEYRING_SESSION_ROOT");
        QVERIFY2(!m_sessionRoot.isEmpty() && QFileInfo(m_sessionRoot).isDir(),
                 "run this test through scripts/keyring-session");
        m_keyringFile = m_sessionRoot + QStringLiteral("/home/.local/share/keyrings/login.keyring");
        QVERIFY2(QFile::exists(m_keyringFile), qPrintable(m_keyringFile));
    }

    void valueLivesInTheKeyring_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("plain") << QStringLiteral("hunter2") << QStringLiteral("hunter3");
        QTest::newRow("non-ASCII and spaces")
            << QStringLiteral("zażółć gęślą jaźń 🔑") << QStringLiteral("  ends in spaces  ");
    }

    void valueLivesInTheKeyring()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        const QString key = QStringLiteral("round_trip_") + QString::fromLatin1(QTest::currentDataTag());
        KeychainSecureStore store;
        KeychainSecureStore other;
        KeychainSecureStore otherService(QStringLiteral("QuorvelOther"));
        QCOMPARE(readKey(store, key), std::nullopt);

        await(store.write(key, first));
        QCOMPARE(readKey(store, key), first);
        QCOMPARE(readKey(other, key), first);
        QCOMPARE(readKey(otherService, key), std::nullopt);

        await(other.write(key, second));
        QCOMPARE(readKey(store, key), second);

        await(store.remove(key));
        QCOMPARE(readKey(store, key), std::nullopt);
        QCOMPARE(readKey(other, key), std::nullopt);
        // Removing what is gone already is no failure.
        QCOMPARE(outcome(store.remove(key)), QStringLiteral("stored"));
    }

    void backupPasswordIsStoredTrimmed()
    {
        DatabaseHelper helper;
        BackupService backups(helper);
        KeychainSecureStore store;

        await(backups.setBackupEncryptionPassword(QStringLiteral(" pw ")));
        QCOMPARE(readKey(store, BackupService::kPasswordKey), QStringLiteral("pw"));
        QCOMPARE(await(backups.getBackupEncryptionPassword()), QStringLiteral("pw"));
        QVERIFY(await(backups.hasBackupEncryptionPassword()));

        await(backups.clearBackupEncryptionPassword());
        QCOMPARE(readKey(store, BackupService::kPasswordKey), std::nullopt);
        QVERIFY(!await(backups.hasBackupEncryptionPassword()));
    }

    // Everything of the session (the daemon's home, this program's home and temporary folder) is under the session's
    // folder: only the keyring's own file changes, and no file holds the password's bytes.
    void passwordReachesNoFileInTheClear()
    {
        DatabaseHelper helper;
        BackupService backups(helper);
        const QByteArray keyringBefore = contentOf(m_keyringFile);

        await(backups.setBackupEncryptionPassword(kCanary));
        QCOMPARE(readKey(SecureStore::instance(), BackupService::kPasswordKey), kCanary);

        QVERIFY2(contentOf(m_keyringFile) != keyringBefore, "the keyring's file did not take the password");
        const QStringList holding = filesHolding(m_sessionRoot, kCanary);
        QVERIFY2(holding.isEmpty(), qPrintable(holding.join(QLatin1Char('\n'))));
        await(backups.clearBackupEncryptionPassword());
    }

    void withoutSecretService_storingFailsAndWritesNothing_data()
    {
        QTest::addColumn<bool>("withBus");
        QTest::addColumn<bool>("kdeWithoutLibsecret");
        QTest::newRow("no session bus") << false << false;
        QTest::newRow("session bus without a keyring") << true << false;
        // There the store turns to KWallet, where an insecure fallback would write the password to a plain file.
        QTest::newRow("KDE without KWallet or libsecret") << true << true;
    }

    void withoutSecretService_storingFailsAndWritesNothing()
    {
        QFETCH(bool, withBus);
        QFETCH(bool, kdeWithoutLibsecret);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // The child's own home; the bus and its configuration live beside it, not in it.
        const QString root = dir.path() + QStringLiteral("/child");
        for (const char *sub : {"home", "runtime", "tmp"})
            QVERIFY(QDir().mkpath(root + QLatin1Char('/') + QLatin1String(sub)));
        QFile::setPermissions(root + QStringLiteral("/runtime"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), root + QStringLiteral("/home"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/home/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/home/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/home/.cache"));
        environment.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/home/.local/state"));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
        environment.insert(QStringLiteral("TMPDIR"), root + QStringLiteral("/tmp"));
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        for (const char *name : {"XDG_CURRENT_DESKTOP", "KDE_SESSION_VERSION", "KDE_FULL_SESSION", "DESKTOP_SESSION",
                                 "GNOME_DESKTOP_SESSION_ID"})
            environment.remove(QString::fromLatin1(name));
        if (kdeWithoutLibsecret) {
            // A file by libsecret's name that is no library, found first: loading libsecret fails.
            const QString libraries = dir.path() + QStringLiteral("/lib");
            QVERIFY(QDir().mkpath(libraries));
            QFile broken(libraries + QStringLiteral("/libsecret-1.so.0"));
            QVERIFY(broken.open(QIODevice::WriteOnly));
            broken.write("not a library\n");
            broken.close();
            environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries);
            environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), QStringLiteral("KDE"));
            environment.insert(QStringLiteral("KDE_SESSION_VERSION"), QStringLiteral("5"));
        }

        QString program = QCoreApplication::applicationFilePath();
        QStringList arguments = {QString::fromLatin1(kChildFlag)};
        if (withBus) {
            // A session bus that activates no services, so nobody answers for the Secret Service.
            QVERIFY(QDir().mkpath(dir.path() + QStringLiteral("/bus")));
            const QString config = dir.path() + QStringLiteral("/session.conf");
            QFile file(config);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                       " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                       "<busconfig><type>session</type><listen>unix:dir=" +
                       QFile::encodeName(dir.path()) +
                       "/bus</listen><policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                       "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
            file.close();
            arguments =
                QStringList{QStringLiteral("--config-file=") + config, QStringLiteral("--"), program} + arguments;
            program = QStringLiteral("dbus-run-session");
        } else {
            environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                               QStringLiteral("unix:path=") + dir.path() + QStringLiteral("/no-bus"));
        }

        // In a process group of its own, so that a child that hangs goes together with its bus.
        QProcess child;
        child.setProcessEnvironment(environment);
        child.setChildProcessModifier([] { ::setpgid(0, 0); });
        child.start(program, arguments);
        QVERIFY(child.waitForStarted());
        if (!child.waitForFinished(60000)) {
            ::kill(-static_cast<pid_t>(child.processId()), SIGKILL);
            child.waitForFinished();
            QFAIL("the store did not give up without a keyring");
        }
        const QString errors = QString::fromUtf8(child.readAllStandardError());
        QCOMPARE(child.exitCode(), 0);
        const QStringList lines =
            QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (const QString &line : lines) {
            QVERIFY2(line.startsWith(QStringLiteral("error ")), qPrintable(line));
            QVERIFY2(line.contains(BackupService::kPasswordKey), qPrintable(line));
            QVERIFY2(!line.contains(kCanary), qPrintable(line));
        }
        QVERIFY2(!errors.contains(kCanary), qPrintable(errors));
        const QStringList written = filesUnder(root);
        QVERIFY2(written.isEmpty(), qPrintable(written.join(QLatin1Char('\n'))));
    }

    // Last, for the keyring stays locked: a keyring locked with the password in it (its unlock prompt goes unanswered,
    // as when the user dismisses it) never reads as holding nothing. A key it does not hold still reads as missing.
    void lockedKeyring_readsAsLockedNeverAsMissing()
    {
        DatabaseHelper helper;
        BackupService backups(helper);
        await(backups.setBackupEncryptionPassword(QStringLiteral("kept")));
        QProcess lock;
        lock.start(QStringLiteral("dbus-send"),
                   {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                    QStringLiteral("--dest=org.freedesktop.secrets"), QStringLiteral("/org/freedesktop/secrets"),
                    QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                    QStringLiteral("array:objpath:/org/freedesktop/secrets/collection/login")});
        QVERIFY(lock.waitForFinished(30000));
        QCOMPARE(lock.exitCode(), 0);

        KeychainSecureStore store;
        QString read;
        try {
            const std::optional<QString> value = await(store.read(BackupService::kPasswordKey));
            read = value ? QStringLiteral("value ") + *value : QStringLiteral("none");
        } catch (const quorvel::engine::SecureStoreLocked &) {
            read = QStringLiteral("locked");
        } catch (const SecureStoreError &error) {
            read = QStringLiteral("error ") + QString::fromStdString(error.what());
        }
        QCOMPARE(read, QStringLiteral("locked"));
        QCOMPARE(await(backups.backupPasswordStatus()).state, BackupService::PasswordState::locked);
        QCOMPARE(outcome(store.read(QStringLiteral("never_written"))), QStringLiteral("none"));
    }

private:
    QString m_sessionRoot;
    QString m_keyringFile;
};

QUORVEL_TEST_MAIN_WITH_CHILD(TestKeychainSecureStore, argc > 1 && std::strcmp(argv[1], kChildFlag) == 0,
                             storeWithoutKeyring)
#include "tst_keychain_secure_store.moc"
