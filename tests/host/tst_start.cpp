#include "engine/platform/user_temp_folder.h"
#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QProcess>

using namespace quorvel;
using quorvel::tests::SqliteFile;
using quorvel::tests::TestEnvironment;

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

    // Runs the program until `ready` holds, then ends it.
    template <typename Ready> void runUntil(Ready ready)
    {
        QProcess program;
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
        QCOMPARE(SqliteFile(database()).scalar(QStringLiteral("PRAGMA user_version")), QStringLiteral("6"));
    }
};

QUORVEL_TEST_MAIN(TestStart)
#include "tst_start.moc"
