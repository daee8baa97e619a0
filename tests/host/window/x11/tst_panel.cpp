#include "host/os/file_registry_store.h"
#include "host/registry_names.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"
#include "tests/support/x11_server.h"

#include <QFile>
#include <QProcess>
#include <QTest>

using namespace quorvel;
using quorvel::tests::X11Program;
using quorvel::tests::XServer;

namespace {

// The panel's place as the program remembered it: kWindowLeft or kWindowTop.
std::optional<quint32> saved(const QString &name)
{
    return host::FileRegistryStore(X11Program::registryPath()).readDWord(host::registry_names::kHostKey, name);
}

// A registry as the set-up leaves it: no place of the panel remembered yet.
bool freshRegistry()
{
    QFile::remove(X11Program::registryPath());
    return host::FileRegistryStore(X11Program::registryPath())
        .write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
               host::RegistryStore::Value::dword(1));
}

// A notification area in a 32-pixel strip at the top right of the screen, as trayer makes one; the strip is kept
// out of the work area when it is reserved.
class TopRightTray {
public:
    explicit TopRightTray(bool reservesStrip)
    {
        m_process.setProgram(QStringLiteral("trayer"));
        m_process.setArguments(
            {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
             QStringLiteral("--widthtype"), QStringLiteral("pixel"), QStringLiteral("--width"), QStringLiteral("120"),
             QStringLiteral("--height"), QStringLiteral("32"), QStringLiteral("--SetDockType"), QStringLiteral("true"),
             QStringLiteral("--SetPartialStrut"), reservesStrip ? QStringLiteral("true") : QStringLiteral("false"),
             QStringLiteral("--transparent"), QStringLiteral("false")});
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.setStandardErrorFile(QProcess::nullDevice());
    }
    ~TopRightTray()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    TopRightTray(const TopRightTray &) = delete;
    TopRightTray &operator=(const TopRightTray &) = delete;

    bool start(XServer &x)
    {
        m_process.start();
        return m_process.waitForStarted() && QTest::qWaitFor([&] { return x.hasNotificationArea(); }, 20000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

} // namespace

// The real program on a virtual X server with a window manager.
class TestPanel : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(freshRegistry()); }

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
        QTRY_COMPARE_WITH_TIMEOUT(saved(host::registry_names::kWindowLeft), std::optional<quint32>(300), 20000);
        QVERIFY(program.stop());

        X11Program again;
        QVERIFY(again.start());
        QTRY_VERIFY_WITH_TIMEOUT(!(window = X11Program::panelWindow()).isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(X11Program::geometryOf(window), QRect(300, 200, 428, 700), 20000);
        QVERIFY(again.stop());
    }

    // A notification area at the top right, which reserves its strip or not, there before the program or started
    // while the panel is shown: the panel stands inside the work area, in its top-right corner, and clear of its own
    // icon, which stays whole to click; that is where it is remembered.
    void panel_standsInsideTheWorkAreaAndClearOfItsTrayIcon_data()
    {
        QTest::addColumn<bool>("reservesStrip");
        QTest::addColumn<bool>("trayFirst");
        QTest::newRow("tray first, its strip not reserved") << false << true;
        QTest::newRow("tray first, its strip reserved") << true << true;
        QTest::newRow("tray started later, its strip reserved") << true << false;
        QTest::newRow("tray started later, its strip not reserved") << false << false;
    }
    void panel_standsInsideTheWorkAreaAndClearOfItsTrayIcon()
    {
        QFETCH(bool, reservesStrip);
        QFETCH(bool, trayFirst);
        QVERIFY(freshRegistry());
        XServer x;
        QVERIFY(x.isValid());
        QTRY_VERIFY_WITH_TIMEOUT(!x.hasNotificationArea() && x.workArea() == QRect(0, 0, 1920, 1080), 20000);
        TopRightTray tray(reservesStrip);
        if (trayFirst)
            QVERIFY(tray.start(x));
        X11Program program;
        QVERIFY(program.start());
        QString window;
        QTRY_VERIFY_WITH_TIMEOUT(!(window = X11Program::panelWindow()).isEmpty(), 20000);
        if (!trayFirst) {
            QTRY_VERIFY_WITH_TIMEOUT(X11Program::geometryOf(window).width() > 0, 20000);
            QVERIFY(tray.start(x));
        }
        std::optional<xcb_window_t> icon;
        QTRY_VERIFY_WITH_TIMEOUT((icon = x.embeddedWindow(program.pid(), tray.pid())).has_value(), 20000);
        const QRect expectedArea = reservesStrip ? QRect(0, 32, 1920, 1048) : QRect(0, 0, 1920, 1080);
        QTRY_COMPARE_WITH_TIMEOUT(x.workArea(), expectedArea, 20000);

        QRect panel;
        QRect iconRect;
        const auto standsClear = [&] {
            panel = X11Program::geometryOf(window);
            iconRect = x.geometry(*icon);
            // One margin (10 pixels) between the panel and the icon.
            return !iconRect.isEmpty() && expectedArea.contains(panel) &&
                   !panel.adjusted(-10, -10, 10, 10).intersects(iconRect) && panel.x() + panel.width() == 1910 &&
                   saved(host::registry_names::kWindowTop) == std::optional<quint32>(panel.y());
        };
        QTRY_VERIFY2_WITH_TIMEOUT(standsClear(),
                                  qPrintable(QStringLiteral("panel %1,%2 %3x%4, icon %5,%6 %7x%8")
                                                 .arg(panel.x())
                                                 .arg(panel.y())
                                                 .arg(panel.width())
                                                 .arg(panel.height())
                                                 .arg(iconRect.x())
                                                 .arg(iconRect.y())
                                                 .arg(iconRect.width())
                                                 .arg(iconRect.height())),
                                  20000);
        QVERIFY(program.stop());
    }
};

QUORVEL_TEST_MAIN(TestPanel)
#include "tst_panel.moc"
