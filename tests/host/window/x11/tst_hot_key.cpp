#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/os/x11_global_hot_key.h"
#include "host/registry_names.h"
#include "tests/host/host_panel.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QFile>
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

// The host's diagnostic log, which the program writes in this test's private temporary folder.
QString hostLog()
{
    QFile file(engine::UserTempFolder::filePath(host::HostLog::kFileName));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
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
        QTRY_VERIFY_WITH_TIMEOUT(!panelVisible(), 20000);
        pressAltF();
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 20000);
        stop();
    }

    // The press as soon as the panel is there, before the application inside has drawn anything (here it never
    // does): the hot key is asked for before the panel shows, its answer read only with the tray.
    void altF_worksFromThePanelsFirstShowing()
    {
        tests::HostPanel panel;
        panel.prepared.hotKey = std::make_unique<host::X11GlobalHotKey>();
        panel.hotKey = nullptr;
        panel.trayWithoutFrameMs = 600000; // no tray during the test, however slow the machine
        QVERIFY(panel.create(false));
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 20000);
        pressAltF();
        QTRY_VERIFY_WITH_TIMEOUT(!panel.window->isVisible(), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(!panelVisible(), 20000);
        pressAltF();
        QTRY_VERIFY_WITH_TIMEOUT(panelVisible(), 20000);
        QVERIFY(!panel.window->tray());
    }

    void altF_switchedOff_doesNothing()
    {
        QVERIFY(registry().write(host::registry_names::kHostKey, host::registry_names::kHotkeyEnabled,
                                 host::RegistryStore::Value::dword(0)));
        QFile::remove(engine::UserTempFolder::filePath(host::HostLog::kFileName));
        start();
        // Once the tray is set up (with or without a notification area) the program has done all it does about the
        // key: another program can have it, and the press reaches that one, not the panel.
        QTRY_VERIFY_WITH_TIMEOUT(hostLog().contains(QLatin1String("[Quorvel] Tray icon")), 20000);
        host::X11GlobalHotKey other;
        int pressed = 0;
        other.setHandler([&pressed] { ++pressed; });
        QVERIFY(other.registerHotKey());
        pressAltF();
        QTRY_COMPARE_WITH_TIMEOUT(pressed, 1, 20000);
        QVERIFY(panelVisible());
        other.unregisterHotKey();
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
        QTRY_COMPARE_WITH_TIMEOUT(pressed, 1, 20000);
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
