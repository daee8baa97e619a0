#include "engine/platform/application_files.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/prefs/preferences.h"
#include "host/bootstrap_mode.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/os/memory_registry_store.h"
#include "host/previous_run.h"
#include "host/registry_names.h"
#include "tests/host/registry_files.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>
#include <QTemporaryDir>

using namespace quorvel::host;
using Value = RegistryStore::Value;
using Values = QHash<QString, Value>;
using quorvel::tests::RegistryFiles;
Q_DECLARE_METATYPE(Values)

namespace {

QString hostLog()
{
    QFile file(quorvel::engine::UserTempFolder::filePath(HostLog::kFileName));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A home in a folder of its own: fresh, or one where the application has run (its preference and a user row).
struct Home {
    QTemporaryDir dir;
    PreviousRun::Files files{dir.filePath(QStringLiteral(".config/Quorvel/preferences.ini")),
                             dir.filePath(QStringLiteral(".local/share/Quorvel/Quorvel_DB.db"))};
    QString registry = dir.filePath(QStringLiteral(".config/Quorvel/registry.json"));
    int looks = 0;

    explicit Home(bool hasRunBefore)
    {
        QDir().mkpath(QFileInfo(files.preferences).path());
        QDir().mkpath(QFileInfo(files.database).path());
        if (!hasRunBefore)
            return;
        quorvel::engine::Preferences preferences(files.preferences);
        preferences.setBool(quorvel::engine::ApplicationFiles::kHasRunBeforeKey, true);
        if (!quorvel::tests::await(preferences.flush()))
            qFatal("cannot write the preference file");
        quorvel::tests::SqliteFile(files.database)
            .exec(QStringLiteral("CREATE TABLE user (id INTEGER PRIMARY KEY, company_name TEXT NOT NULL);"
                                 "INSERT INTO user (company_name) VALUES ('Ala');"));
    }

    BootstrapMode::PreviousRunCheck check()
    {
        return [this] {
            ++looks;
            return PreviousRun::found(files);
        };
    }

    int setAside() const
    {
        return QDir(QFileInfo(registry).path())
            .entryList({QStringLiteral("registry.json.damaged-*")}, QDir::Files)
            .size();
    }
};

} // namespace

class TestBootstrapMode : public QObject {
    Q_OBJECT

    static QByteArray modeFileBytes()
    {
        QFile file(quorvel::engine::UserTempFolder::filePath(BootstrapMode::kModeFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
    // Each test starts with no host log.
    void cleanup() { QFile::remove(quorvel::engine::UserTempFolder::filePath(HostLog::kFileName)); }

    void modeRule_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<Values>("values");
        QTest::addColumn<bool>("configurator");
        const QString complete = registry_names::kConfigComplete;
        QTest::newRow("no bootstrap key") << false << Values{} << true;
        QTest::newRow("DWORD 1") << true << Values{{complete, Value::dword(1)}} << false;
        QTest::newRow("DWORD 7") << true << Values{{complete, Value::dword(7)}} << false;
        QTest::newRow("text \"1\"") << true << Values{{complete, Value::string(QStringLiteral("1"))}} << true;
        QTest::newRow("DWORD 0") << true << Values{{complete, Value::dword(0)}} << true;
        QTest::newRow("DWORD 1 and a step")
            << true << Values{{complete, Value::dword(1)}, {QStringLiteral("ProgressStep"), Value::dword(3)}} << true;
        QTest::newRow("DWORD 1 and an empty logo path")
            << true
            << Values{{complete, Value::dword(1)}, {QStringLiteral("ProgressLogoPath"), Value::string(QString())}}
            << true;
        QTest::newRow("DWORD 1 and unrelated answers")
            << true << Values{{complete, Value::dword(1)}, {QStringLiteral("language"), Value::string("pl")}} << false;
    }

    void modeRule()
    {
        QFETCH(bool, keyExists);
        QFETCH(Values, values);
        QFETCH(bool, configurator);
        MemoryRegistryStore registry;
        if (keyExists)
            registry.setKeys({{registry_names::kBootstrapKey, values}});
        QCOMPARE(BootstrapMode::isConfiguratorMode(registry), configurator);

        BootstrapMode::writeModeFile(configurator);
        QCOMPARE(modeFileBytes(), configurator ? QByteArray("configurator") : QByteArray("normal"));
        const QStringList arguments =
            BootstrapMode::applicationArguments({QStringLiteral("/usr/bin/quorvel"), "a", "b"}, configurator);
        QCOMPARE(arguments, (QStringList{"a", "b", configurator ? "--quorvel-configurator" : "--quorvel-normal"}));
    }

    // With no earlier run the registry's rule decides alone; with one, the start is normal and the registry is told
    // the set-up is complete again. Either way the earlier run is looked for only when the rule asks for the set-up.
    void decideMode_data() { modeRule_data(); }

    void decideMode()
    {
        QFETCH(bool, keyExists);
        QFETCH(Values, values);
        QFETCH(bool, configurator);
        for (const bool hasRunBefore : {false, true}) {
            MemoryRegistryStore registry;
            if (keyExists)
                registry.setKeys({{registry_names::kBootstrapKey, values}});
            registry.write(registry_names::kBootstrapKey, registry_names::kProgressOrderFormatPreset, Value::dword(1));
            const MemoryRegistryStore before = registry;
            int looks = 0;
            const auto previousRun = [&] {
                ++looks;
                return hasRunBefore;
            };
            QCOMPARE(BootstrapMode::decideMode(registry, previousRun), configurator && !hasRunBefore);
            QCOMPARE(looks, configurator ? 1 : 0);
            if (!configurator || !hasRunBefore) {
                QCOMPARE(registry.keys(), before.keys());
                continue;
            }
            QCOMPARE(registry.read(registry_names::kBootstrapKey, registry_names::kConfigComplete), Value::dword(1));
            QStringList progress = registry_names::kProgressValues;
            progress.append(registry_names::kProgressOrderFormatPreset);
            for (const QString &name : progress)
                QVERIFY2(!registry.exists(registry_names::kBootstrapKey, name), qPrintable(name));
            QVERIFY(!BootstrapMode::isConfiguratorMode(registry));
        }
    }

    // A registry cut short is set aside and one past a mebibyte is read; in a home where the application has run
    // before, neither sends the user to the set-up, and both decisions of the start agree. A registry that is read
    // whole and says the set-up is complete sends nobody to look at the database.
    void registryFile_inAHomeThatHasRunBefore_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("hasRunBefore");
        QTest::addColumn<bool>("configurator");
        QTest::addColumn<int>("looks");
        QTest::addColumn<int>("setAside");
        const QByteArray cutShort = RegistryFiles::cutShort();
        const QByteArray large = RegistryFiles::overOneMebibyte();
        QVERIFY(large.size() > 1024 * 1024);
        QTest::newRow("cut short, has run before") << cutShort << true << false << 1 << 1;
        QTest::newRow("past 1 MiB, has run before") << large << true << false << 0 << 0;
        QTest::newRow("missing, has run before") << QByteArray() << true << false << 1 << 0;
        QTest::newRow("cut short, fresh home") << cutShort << false << true << 2 << 1;
        QTest::newRow("past 1 MiB, fresh home") << large << false << false << 0 << 0;
        QTest::newRow("missing, fresh home") << QByteArray() << false << true << 2 << 0;
    }

    void registryFile_inAHomeThatHasRunBefore()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, hasRunBefore);
        QFETCH(bool, configurator);
        QFETCH(int, looks);
        QFETCH(int, setAside);
        Home home(hasRunBefore);
        if (!content.isEmpty())
            QVERIFY(RegistryFiles::write(home.registry, content));
        {
            FileRegistryStore registry(home.registry);
            QCOMPARE(BootstrapMode::decideMode(registry, home.check()), configurator);
            // The window decides again over the same registry.
            QCOMPARE(BootstrapMode::decideModeLogged(registry, home.check()), configurator);
        }
        QCOMPARE(home.looks, looks);
        QCOMPARE(home.setAside(), setAside);
        if (!configurator) {
            const FileRegistryStore reopened(home.registry);
            QCOMPARE(reopened.read(registry_names::kBootstrapKey, registry_names::kConfigComplete), Value::dword(1));
            QVERIFY(!BootstrapMode::isConfiguratorMode(reopened));
        }
        if (!hasRunBefore)
            QVERIFY(!QFileInfo::exists(home.files.database));
        if (content.size() > 1024 * 1024)
            QCOMPARE(QFileInfo(home.registry).size(), content.size()); // read, not rewritten
    }

    // A registry that refuses every write (a damaged file that cannot be set aside) still gives both decisions of
    // the start the same answer, and the log says the registry could not be told.
    void registryThatCannotBeWritten_stillAgreesOnNormalMode()
    {
        Home home(true);
        const QString blocked = home.dir.filePath(QStringLiteral("blocked"));
        QVERIFY(RegistryFiles::write(blocked, "a file where the registry's folder should be"));
        FileRegistryStore registry(blocked + QStringLiteral("/registry.json"));
        QVERIFY(!BootstrapMode::decideMode(registry, home.check()));
        QVERIFY(!BootstrapMode::decideModeLogged(registry, home.check()));
        QCOMPARE(home.looks, 2);
        QVERIFY(hostLog().contains(QStringLiteral("the registry cannot be told so")));
        QVERIFY(hostLog().endsWith(QStringLiteral("[Quorvel][Bootstrap] normal mode enabled\n")));
    }

    void modeFile_isReplacedNotPadded()
    {
        BootstrapMode::writeModeFile(true);
        BootstrapMode::writeModeFile(false);
        QCOMPARE(modeFileBytes(), QByteArray("normal"));
    }

    void fileRegistry_keepsTypesAcrossStarts()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/config/registry.json");
        {
            FileRegistryStore registry(path);
            QVERIFY(registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1)));
            QVERIFY(registry.write(registry_names::kBootstrapKey, QStringLiteral("clientName"),
                                   Value::string(QStringLiteral("Pracownia Żółw"))));
            QVERIFY(registry.write(registry_names::kHostKey, QStringLiteral("Rect"), Value::other("\x01\x00\xff")));
            QVERIFY(registry.write(registry_names::kBootstrapKey, QStringLiteral("ProgressStep"), Value::dword(2)));
            QVERIFY(registry.remove(registry_names::kBootstrapKey, QStringLiteral("ProgressStep")));
        }
        FileRegistryStore reopened(path);
        QCOMPARE(reopened.read(registry_names::kBootstrapKey, registry_names::kConfigComplete), Value::dword(1));
        QCOMPARE(reopened.read(registry_names::kBootstrapKey, QStringLiteral("clientName")),
                 Value::string(QStringLiteral("Pracownia Żółw")));
        QCOMPARE(reopened.read(registry_names::kHostKey, QStringLiteral("Rect")), Value::other("\x01\x00\xff"));
        QVERIFY(!reopened.exists(registry_names::kBootstrapKey, QStringLiteral("ProgressStep")));
        QVERIFY(!BootstrapMode::isConfiguratorMode(reopened));
    }

    void fileRegistry_leavesTheFileAloneWhenNothingChanges()
    {
        const QString path = QDir::tempPath() + QStringLiteral("/same/registry.json");
        FileRegistryStore registry(path);
        const RegistryStore::NamedValues rect = {{QStringLiteral("Left"), Value::dword(10)},
                                                 {QStringLiteral("Top"), Value::dword(20)}};
        QVERIFY(registry.writeAll(registry_names::kHostKey, rect));
        QVERIFY(registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1)));
        QVERIFY(QFile::remove(path)); // a rewrite would bring it back

        QVERIFY(registry.writeAll(registry_names::kHostKey, rect));
        QVERIFY(registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1)));
        QVERIFY(!QFile::exists(path));

        QVERIFY(registry.writeAll(registry_names::kHostKey, {{QStringLiteral("Left"), Value::dword(11)}}));
        QCOMPARE(FileRegistryStore(path).read(registry_names::kHostKey, QStringLiteral("Top")), Value::dword(20));
    }

    void fileRegistry_reportsAWriteThatCannotLand()
    {
        const QString blocked = QDir::tempPath() + QStringLiteral("/blocked");
        QFile blocker(blocked);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        FileRegistryStore registry(blocked + QStringLiteral("/registry.json"));
        QVERIFY(!registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1)));
        QVERIFY(!registry.exists(registry_names::kBootstrapKey, registry_names::kConfigComplete));
    }

    void hostLog_appendsWholeMessages()
    {
        HostLog::write(QStringLiteral("[Quorvel] first\n"));
        HostLog::write(QStringLiteral("[Quorvel][DPI] zażółć\n"));
        QFile file(quorvel::engine::UserTempFolder::filePath(HostLog::kFileName));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), QStringLiteral("[Quorvel] first\n[Quorvel][DPI] zażółć\n"));
    }

    // A log that has passed its limit keeps its newest half, from a line start, and the new message after it.
    void hostLog_keepsItsNewestHalfOnceOverTheLimit()
    {
        const QString path = quorvel::engine::UserTempFolder::filePath(HostLog::kFileName);
        QFile::remove(path);
        QByteArray old;
        for (int line = 0; old.size() <= HostLog::kMaxBytes; ++line)
            old += "[Quorvel][DPI] line " + QByteArray::number(line) + '\n';
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(old);
        }
        HostLog::write(QStringLiteral("[Quorvel] newest\n"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray kept = file.readAll();
        QVERIFY(kept.size() <= HostLog::kMaxBytes / 2 + 64);
        QVERIFY(kept.startsWith("[Quorvel][DPI] line "));
        QVERIFY(kept.endsWith(old.right(40) + "[Quorvel] newest\n"));
        // Under the limit, nothing is cut.
        HostLog::write(QStringLiteral("[Quorvel] next\n"));
        QFile again(path);
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), kept + "[Quorvel] next\n");
    }
};

QUORVEL_TEST_MAIN(TestBootstrapMode)
#include "tst_bootstrap_mode.moc"
