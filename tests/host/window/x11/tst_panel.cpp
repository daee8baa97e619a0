#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QTest>

using namespace quorvel;
using quorvel::tests::X11Program;

namespace {

std::optional<quint32> savedLeft()
{
    return host::FileRegistryStore(X11Program::registryPath())
        .readDWord(host::registry_names::kHostKey, host::registry_names::kWindowLeft);
}

} // namespace

// The real program on a virtual X server with a window manager.
class TestPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        host::FileRegistryStore registry(X11Program::registryPath());
        QVERIFY(registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                               host::RegistryStore::Value::dword(1)));
    }

    void panel_standsTopRightOutOfTheTaskBarAndComesBackWhereItWasLeft()
    {
        X11Program program;
        QVERIFY(program.start());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = X11Program::panelWindow()).isEmpty(), 20000);
        // The virtual screen is 1920 by 1080 and openbox reserves nothing of it.
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::geometryOf(window), QRect(1482, 10, 428, 700), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(X11Program::runTool(QStringLiteral("xprop"),
                                                     {QStringLiteral("-id"), window, QStringLiteral("_NET_WM_STATE")})
                                     .contains(QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")),
                                 20000);

        X11Program::runTool(QStringLiteral("xdotool"),
                            {QStringLiteral("windowmove"), window, QStringLiteral("300"), QStringLiteral("200")});
        QTRY_COMPARE_WITH_TIMEOUT(savedLeft(), std::optional<quint32>(300), 20000);
        QVERIFY(program.stop());

        X11Program again;
        QVERIFY(again.start());
        QTRY_VERIFY_WITH_TIMEOUT(!(window = X11Program::panelWindow()).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::geometryOf(window), QRect(300, 200, 428, 700), 20000);
        QVERIFY(again.stop());
    }
};

QUORVEL_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
