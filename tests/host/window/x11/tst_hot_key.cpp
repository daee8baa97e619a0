#include "host/os/file_registry_store.h"
#include "host/os/x11_global_hot_key.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QProcess>
#include <QTest>

using namespace quorvel;
using quorvel::tests::X11Program;

namespace {

bool panelVisible()
{
    return !X11Program::panelWindow().isEmpty();
}

void pressAltF()
{
    X11Program::runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("alt+f")});
}

host::FileRegistryStore registry()
{
    return host::FileRegistryStore(X11Program::registryPath());
}

} // namespace

// Alt+F of the real program on a virtual X server.
class TestHotKey : public QObject {
    Q_OBJECT

    X11Program m_program;

    void start()
    {
        QVERIFY(m_program.start());
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 20000);
    }

    void stop() { QVERIFY(m_program.stop()); }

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
        QVERIFY(m_program.isRunning());

        // Once the other program lets go, a new registration gets the key.
        other.unregisterHotKey();
        host::X11GlobalHotKey again;
        QVERIFY(again.registerHotKey());
        stop();
    }
};

QUORVEL_TEST_MAIN(TestHotKey)
#include "tst_hot_key.moc"
