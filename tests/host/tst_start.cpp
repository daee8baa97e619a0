#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/prefs/preferences.h"
#include "host/os/file_registry_store.h"
#include "host/os/memory_display_info.h"
#include "host/os/qt_process_launcher.h"
#include "host/registry_names.h"
#include "host/window/popover_window.h"
#include "tests/host/host_panel.h"
#include "tests/host/registry_files.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <csignal>

#include <sys/stat.h>
#include <unistd.h>

using namespace quorvel;
using quorvel::tests::RegistryFiles;
using quorvel::tests::SqliteFile;
using quorvel::tests::TestEnvironment;

namespace {

// Starts the real program in place of the running one, and remembers the new process.
class ProgramLauncher : public host::QtProcessLauncher {
public:
    QString programPath() const override { return QStringLiteral(QUORVEL_BINARY); }
    bool startDetached(const QString &program, const QStringList &arguments) override
    {
        ++starts;
        return QProcess::startDetached(program, arguments, QString(), &pid);
    }
    int starts = 0;
    qint64 pid = 0;
};

} // namespace

// Starts the real program on the test's empty home, as a user would on a new machine.
class TestStart : public QObject {
    Q_OBJECT

    static QString tempFile(const QString &name) { return engine::UserTempFolder::filePath(name); }
    static QString read(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    static QString database()
    {
        return TestEnvironment::current()->home() + QStringLiteral("/.local/share/Quorvel/Quorvel_DB.db");
    }

    static QString registryPath()
    {
        return TestEnvironment::current()->home() + QStringLiteral("/.config/Quorvel/registry.json");
    }

    // A home in a folder of its own beside the test's, sharing its private temporary folder.
    struct Home {
        QString path;
        QString registry() const { return path + QStringLiteral("/.config/Quorvel/registry.json"); }
        QString preferences() const { return path + QStringLiteral("/.config/Quorvel/preferences.ini"); }
        QString database() const { return path + QStringLiteral("/.local/share/Quorvel/Quorvel_DB.db"); }
        int setAside() const
        {
            return QDir(QFileInfo(registry()).path())
                .entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files)
                .size();
        }
        QProcessEnvironment environment() const
        {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("HOME"), path);
            environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path + QStringLiteral("/.config"));
            environment.insert(QStringLiteral("XDG_DATA_HOME"), path + QStringLiteral("/.local/share"));
            environment.insert(QStringLiteral("XDG_CACHE_HOME"), path + QStringLiteral("/.cache"));
            environment.insert(QStringLiteral("XDG_STATE_HOME"), path + QStringLiteral("/.local/state"));
            return environment;
        }
    };

    static Home newHome(const QString &name)
    {
        const Home home{TestEnvironment::current()->root() + QLatin1Char('/') + name};
        QDir(home.path).removeRecursively();
        QDir().mkpath(QFileInfo(home.registry()).path());
        return home;
    }

    // Runs the program until the application has chosen its branch; returns the start-up log.
    QString runUntilBranch(const Home &home)
    {
        const QString log = tempFile(QStringLiteral("quorvel_bootstrap_app.log"));
        QFile::remove(log);
        runUntil([&log] { return read(log).contains("main branch"); }, home.environment());
        return read(log);
    }

    // Runs the program until `ready` holds, then ends it.
    template <typename Ready> void runUntil(Ready ready, const QProcessEnvironment &environment = {})
    {
        QProcess program;
        if (!environment.isEmpty())
            program.setProcessEnvironment(environment);
        program.setProgram(QStringLiteral(QUORVEL_BINARY));
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start();
        QVERIFY(program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(ready(), 20000);
        program.terminate();
        QVERIFY(program.waitForFinished(10000));
    }

private slots:
    void firstStart_runsTheConfigurator()
    {
        runUntil([] { return read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))).contains("main branch"); });
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("configurator"));
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))),
                 QStringLiteral("[App] file indicates configurator\n[App] main isConfigurator=true\n"
                                "[App] main branch configurator\n"));
        QVERIFY(read(tempFile(QStringLiteral("quorvel_tray.log")))
                    .startsWith(QStringLiteral("[Quorvel][Bootstrap] has_complete=0 complete=0\n"
                                               "[Quorvel][Bootstrap] configurator mode enabled\n")));
        QVERIFY(!QFile::exists(database()));
    }

    void completedSetUp_opensTheDatabase()
    {
        host::FileRegistryStore registry(TestEnvironment::current()->home() +
                                         QStringLiteral("/.config/Quorvel/registry.json"));
        QVERIFY(registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                               host::RegistryStore::Value::dword(1)));
        QFile::remove(tempFile(QStringLiteral("quorvel_bootstrap_app.log")));

        runUntil([] { return read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))).contains("main branch"); });
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("normal"));
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))),
                 QStringLiteral("[App] file indicates normal\n[App] main isConfigurator=false\n"
                                "[App] main branch normal\n"));
        QCOMPARE(SqliteFile(database()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
    }

    void completedConfigurator_restartsIntoNormalMode()
    {
        // A home where the application never ran: a database or preference file left by an earlier test would count
        // as a finished set-up.
        QFile::remove(registryPath());
        QFile::remove(database());
        QFile::remove(TestEnvironment::current()->home() + QStringLiteral("/.config/Quorvel/preferences.ini"));
        QFile::remove(tempFile(QStringLiteral("quorvel_bootstrap_app.log")));
        runUntil([] { return read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))).contains("main branch"); });
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("configurator"));

        // The configurator's last step, on the host the program runs, with the program's own registry.
        QFile::remove(tempFile(QStringLiteral("quorvel_bootstrap_app.log")));
        host::FileRegistryStore registry(registryPath());
        host::MemoryDisplayInfo display;
        engine::BinaryMessenger messenger;
        quorvel::tests::HostPanel fakes;
        auto launcher = std::make_unique<ProgramLauncher>();
        ProgramLauncher *program = launcher.get();
        host::HostPlatform platform = std::move(fakes.prepared);
        platform.processes = std::move(launcher);
        auto start = [](QWidget *, const QStringList &) { return std::make_unique<QObject>(); };
        host::PopoverWindow window(host::EngineProject{{}, start}, registry, display, messenger, std::move(platform));
        QList<int> quits;
        window.setQuitHandler([&quits](int exitCode) { quits.append(exitCode); });
        QVERIFY(window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)));
        QVERIFY(window.isConfiguratorMode());

        QVariantMap answers;
        answers.insert(QStringLiteral("language"), QStringLiteral("pl"));
        answers.insert(QStringLiteral("clientName"), QStringLiteral("Ala"));
        answers.insert(QStringLiteral("orderFormatPreset"), 1);
        const engine::MethodChannel configurator(engine::channel_names::kConfigurator, messenger);
        quorvel::tests::await(configurator.invokeMethod(engine::channel_names::kCompleteSetup, answers));
        quorvel::tests::await(configurator.invokeMethod(engine::channel_names::kRestartApp));
        QCOMPARE(program->starts, 1);
        QCOMPARE(quits, QList<int>{0});

        // The new process decides its own mode from what the configurator left.
        const auto stopNew = qScopeGuard([program] {
            if (program->pid > 0)
                ::kill(static_cast<pid_t>(program->pid), SIGTERM);
        });
        QTRY_VERIFY_WITH_TIMEOUT(read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))).contains("main branch"),
                                 20000);
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("normal"));
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_app.log"))),
                 QStringLiteral("[App] file indicates normal\n[App] main isConfigurator=false\n"
                                "[App] main branch normal\n"));
        QVERIFY(read(tempFile(QStringLiteral("quorvel_tray.log"))).contains(QStringLiteral("normal mode enabled")));

        // The new process imported the answers at its start and then had its host forget them: the registry keeps
        // only the completed set-up, the database holds the first client and the naming preset, the preference
        // file the language.
        host::FileRegistryStore after(registryPath());
        QCOMPARE(after.readDWord(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete),
                 std::optional<quint32>(1));
        for (const QString &name : {QStringLiteral("BootstrapLanguage"), QStringLiteral("BootstrapClientName"),
                                    host::registry_names::kBootstrapOrderFormatPreset})
            QVERIFY2(!after.exists(host::registry_names::kBootstrapKey, name), qPrintable(name));
        const SqliteFile file(database());
        QCOMPARE(file.rows(QStringLiteral("SELECT nazwa FROM klient")), QStringList{QStringLiteral("Ala")});
        QCOMPARE(file.rows(QStringLiteral("SELECT company_name FROM user")), QStringList{QStringLiteral("Ala")});
        QCOMPARE(file.scalar(QStringLiteral("SELECT value FROM settings WHERE key = 'order_folder_format'")),
                 QStringLiteral("clientName|orderNumber|date|none::dot|underscore|dot"));
        const engine::Preferences preferences(TestEnvironment::current()->home() +
                                              QStringLiteral("/.config/Quorvel/preferences.ini"));
        QCOMPARE(preferences.getString(QStringLiteral("selected_language")),
                 std::optional<QString>(QStringLiteral("pl")));
    }

    // A registry cut short (set aside) or past a mebibyte (read whole) in a home where the application has run
    // before: the program starts normally over its database, and the registry says the set-up is complete again.
    // Without the preference, the user row in the database tells the same.
    void damagedRegistry_inAHomeThatHasRunBefore_startsNormally_data()
    {
        QTest::addColumn<QByteArray>("registry");
        QTest::addColumn<bool>("keepPreference");
        QTest::addColumn<int>("setAside");
        QTest::newRow("cut short") << RegistryFiles::cutShort() << true << 1;
        QTest::newRow("past one mebibyte") << RegistryFiles::overOneMebibyte() << true << 0;
        QTest::newRow("cut short, a user row only") << RegistryFiles::cutShort() << false << 1;
    }

    void damagedRegistry_inAHomeThatHasRunBefore_startsNormally()
    {
        QFETCH(QByteArray, registry);
        QFETCH(bool, keepPreference);
        QFETCH(int, setAside); // damaged files this start sets aside
        static const Home home = [this] {
            // The application's first normal start in a home of its own leaves its database and its preference.
            Home used = newHome(QStringLiteral("used-home"));
            host::FileRegistryStore complete(used.registry());
            complete.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                           host::RegistryStore::Value::dword(1));
            runUntil([&used] { return read(used.preferences()).contains(QStringLiteral("has_run_before")); },
                     used.environment());
            return used;
        }();
        QVERIFY(QFile::exists(home.database()));
        QVERIFY(RegistryFiles::write(home.registry(), registry));
        const int setAsideBefore = home.setAside();
        if (!keepPreference) {
            QVERIFY(QFile::remove(home.preferences()));
            SqliteFile(home.database())
                .exec(QStringLiteral(
                    "INSERT INTO user (company_name) SELECT 'Ala' WHERE NOT EXISTS (SELECT 1 FROM user)"));
        }

        const QString log = runUntilBranch(home);
        QVERIFY2(log.endsWith(QStringLiteral("[App] main branch normal\n")), qPrintable(log));
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("normal"));
        QCOMPARE(home.setAside() - setAsideBefore, setAside);
        const host::FileRegistryStore after(home.registry());
        QCOMPARE(after.readDWord(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete),
                 std::optional<quint32>(1));
        QCOMPARE(SqliteFile(home.database()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("9"));
    }

    // In a home where the application never ran, a damaged registry still opens the set-up, and no database is made.
    void damagedRegistry_inAFreshHome_opensTheConfigurator()
    {
        const Home home = newHome(QStringLiteral("fresh-home"));
        QVERIFY(RegistryFiles::write(home.registry(), RegistryFiles::cutShort()));

        const QString log = runUntilBranch(home);
        QVERIFY2(log.endsWith(QStringLiteral("[App] main branch configurator\n")), qPrintable(log));
        QCOMPARE(read(tempFile(QStringLiteral("quorvel_bootstrap_mode.txt"))), QStringLiteral("configurator"));
        QCOMPARE(home.setAside(), 1);
        QVERIFY(!QFile::exists(home.database()));
    }

    // Another user planted links at the names of the mode file and both logs, pointing at the user's own files: in
    // the runtime folder, or in the program's folder in the system's temporary folder left open to all while
    // XDG_RUNTIME_DIR is not set. The program starts as usual and writes through none of them.
    void plantedLinks_areNeverWrittenThrough_data()
    {
        QTest::addColumn<bool>("runtimeFolder");
        QTest::newRow("in XDG_RUNTIME_DIR") << true;
        QTest::newRow("in quorvel-<uid> left open to all") << false;
    }

    void plantedLinks_areNeverWrittenThrough()
    {
        QFETCH(bool, runtimeFolder);
        host::FileRegistryStore registry(registryPath());
        QVERIFY(registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                               host::RegistryStore::Value::dword(1)));
        // A first run again: it ends its start by storing has_run_before, which tells the test it got there.
        const QString preferences =
            TestEnvironment::current()->home() + QStringLiteral("/.config/Quorvel/preferences.ini");
        QFile::remove(preferences);

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
        if (!runtimeFolder) {
            environment.remove(QStringLiteral("XDG_RUNTIME_DIR"));
            folder = QDir::tempPath() + QStringLiteral("/quorvel-") + QString::number(getuid());
            QDir(folder).removeRecursively();
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(chmod(QFile::encodeName(folder).constData(), 0777), 0);
        }
        const QStringList names{QStringLiteral("quorvel_bootstrap_mode.txt"),
                                QStringLiteral("quorvel_bootstrap_app.log"), QStringLiteral("quorvel_tray.log")};
        QHash<QString, QByteArray> targets;
        for (const QString &name : names) {
            QFile::remove(folder + QLatin1Char('/') + name);
            const QString target = TestEnvironment::current()->home() + QStringLiteral("/own-") + name;
            QFile file(target);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("the user's own " + name.toUtf8() + "\n");
            file.close();
            targets.insert(target, read(target).toUtf8());
            QVERIFY(QFile::link(target, folder + QLatin1Char('/') + name));
        }
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &name : names)
                QFile::remove(folder + QLatin1Char('/') + name);
            if (!runtimeFolder)
                QDir(folder).removeRecursively();
        });

        runUntil([&preferences] { return read(preferences).contains(QStringLiteral("has_run_before")); }, environment);

        for (auto target = targets.cbegin(); target != targets.cend(); ++target)
            QCOMPARE(read(target.key()).toUtf8(), target.value());
        if (runtimeFolder) {
            // Not our folder to empty: the links stay, unused.
            for (const QString &name : names)
                QVERIFY(QFileInfo(folder + QLatin1Char('/') + name).isSymLink());
        } else {
            // Closed and emptied of what others put there, then used.
            struct stat info {};
            QCOMPARE(lstat(QFile::encodeName(folder).constData(), &info), 0);
            QCOMPARE(info.st_mode & 0777, mode_t(0700));
            for (const QString &name : names)
                QVERIFY(!QFileInfo(folder + QLatin1Char('/') + name).isSymLink());
            QCOMPARE(read(folder + QStringLiteral("/quorvel_bootstrap_mode.txt")), QStringLiteral("normal"));
            QVERIFY(read(folder + QStringLiteral("/quorvel_tray.log")).contains(QStringLiteral("normal mode enabled")));
        }
    }
};

QUORVEL_TEST_MAIN(TestStart)
#include "tst_start.moc"
