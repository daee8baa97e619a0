#include "host/os/file_registry_store.h"
#include "host/os/x11_global_hot_key.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"

#include <QProcess>
#include <QTest>

using namespace quorvel;
using quorvel::tests::TestEnvironment;

namespace {

QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(10000))
        return QString();
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

bool panelVisible()
{
    return !run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                            QStringLiteral("--name"), QStringLiteral("^quorvel$")})
                .isEmpty();
}

void pressAltF()
{
    run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")});
}

host::FileRegistryStore registry()
{
    return host::FileRegistryStore(TestEnvironment::current()->home() +
                                   QStringLiteral("/.config/Quorvel/registry.json"));
}

} // namespace

// Alt+F of the real program on a virtual X server.
class TestHotKey : public QObject {
    Q_OBJECT

    QProcess m_program;

    void start()
    {
        m_program.setProgram(QStringLiteral(QUORVEL_BINARY));
        m_program.setProcessChannelMode(QProcess::ForwardedChannels);
        m_program.start();
        QVERIFY(m_program.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 20000);
    }

    void stop()
    {
        m_program.terminate();
        QVERIFY(m_program.waitForFinished(10000));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(registry().write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                                 host::RegistryStore::Value::dword(1)));
    }

    void altF_togglesThePanel()
    {
        start();
        pressAltF();
        QTRY_VERIFY_WITH_TIMEOUT(!panelVisible(), 5000);
        pressAltF();
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 5000);
        stop();
    }

    void altF_switchedOff_doesNothing()
    {
        QVERIFY(registry().write(host::registry_names::kHostKey, host::registry_names::kHotkeyEnabled,
                                 host::RegistryStore::Value::dword(0)));
        start();
        pressAltF();
        QTest::qWait(1000);
        QVERIFY(panelVisible());
        stop();
        QVERIFY(registry().remove(host::registry_names::kHostKey, host::registry_names::kHotkeyEnabled));
    }

    void altF_heldByAnotherProgram_isSilent()
    {
        host::X11GlobalHotKey other;
        int pressed = 0;
        other.setHandler([&pressed] { ++pressed; });
        QVERIFY(other.registerHotKey());
        start();
        pressAltF();
        QTRY_COMPARE_WITH_TIMEOUT(pressed, 1, 5000);
        QVERIFY(panelVisible());
        QCOMPARE(m_program.state(), QProcess::Running);

        // Once the other program lets go, a new registration gets the key.
        other.unregisterHotKey();
        host::X11GlobalHotKey again;
        QVERIFY(again.registerHotKey());
        stop();
    }
};

QUORVEL_TEST_MAIN(TestHotKey)
#include "tst_hot_key.moc"
