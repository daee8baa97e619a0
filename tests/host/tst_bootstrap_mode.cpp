#include "engine/platform/user_temp_folder.h"
#include "host/bootstrap_mode.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/os/memory_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"

#include <QDir>

using namespace quorvel::host;
using Value = RegistryStore::Value;
using Values = QHash<QString, Value>;
Q_DECLARE_METATYPE(Values)

class TestBootstrapMode : public QObject {
    Q_OBJECT

    static QByteArray modeFileBytes()
    {
        QFile file(quorvel::engine::UserTempFolder::filePath(BootstrapMode::kModeFileName));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

private slots:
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
