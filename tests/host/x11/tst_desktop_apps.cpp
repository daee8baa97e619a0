#include "app/platform/active_app_watch.h"
#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "host/channels/active_app_channel.h"
#include "host/channels/window_focus_channel.h"
#include "host/os/x11_desktop_apps.h"
#include "host/os/x11_window_finder.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"
#include "tests/support/x11_program.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QSysInfo>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

using namespace quorvel;
using quorvel::tests::await;
using quorvel::tests::X11Program;

namespace {

namespace names = engine::channel_names;

// This program, run again with one of these, is a program with windows of the test's own.
const char *const kShowWindows = "--show-windows"; // <colour> <title>...: one window a title, with that icon
const char *const kStartChild = "--start-child";   // <colour> <title>...: a child process shows the windows

int showWindows(int argc, char **argv)
{
    QApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    QPixmap icon(48, 48);
    icon.fill(QColor(arguments.at(2)));
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QString &title : arguments.mid(3)) {
        auto window = std::make_unique<QWidget>();
        window->setWindowTitle(title);
        window->setWindowIcon(QIcon(icon));
        window->resize(320, 200);
        window->show();
        windows.push_back(std::move(window));
    }
    return application.exec();
}

int startChild(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    QStringList arguments = application.arguments().mid(2);
    arguments.prepend(QString::fromLatin1(kShowWindows));
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    child.start(QCoreApplication::applicationFilePath(), arguments);
    child.waitForFinished(-1);
    return 0;
}

QString xdotool(const QStringList &arguments)
{
    return X11Program::runTool(QStringLiteral("xdotool"), arguments);
}

// The one shown window of this title (letters, digits and spaces only), or 0 while there is none.
quint32 windowTitled(const QString &title)
{
    const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                                   QLatin1Char('^') + title + QLatin1Char('$')});
    return found.section(QLatin1Char('\n'), 0, 0).toUInt();
}

quint32 activeWindow()
{
    return xdotool({QStringLiteral("getactivewindow")}).toUInt();
}

void activate(quint32 window)
{
    xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)});
}

QColor iconColour(const QVariant &png)
{
    QImage image;
    if (!image.loadFromData(png.toByteArray(), "PNG") || image.size() != QSize(32, 32))
        return QColor();
    return image.pixelColor(16, 16);
}

// A program of the test with windows; ended when the test is over.
class Windows {
public:
    Windows(const QString &program, const char *mode, const QColor &icon, const QStringList &titles)
    {
        m_process.setProcessChannelMode(QProcess::ForwardedChannels);
        m_process.start(program, QStringList{QString::fromLatin1(mode), icon.name()} + titles);
    }
    ~Windows()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(5000))
            m_process.kill();
        m_process.waitForFinished(5000);
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// A window made the plain X way, by this test's own process on a connection of its own: a title and a class, and no
// _NET_WM_PID, as xcalc, xlogo and Tk programs make them. `machine`, when not empty, says where its program runs.
class PlainXWindow {
public:
    PlainXWindow(const QByteArray &title, const QByteArray &instance, const QByteArray &windowClass,
                 const QByteArray &machine)
        : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(m_connection))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data;
        m_window = xcb_generate_id(m_connection);
        const std::uint32_t background = screen->white_pixel;
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_window, screen->root, 100, 100, 240, 160, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL, &background);
        const auto set = [this](xcb_atom_t property, const QByteArray &value) {
            xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, m_window, property, XCB_ATOM_STRING, 8,
                                value.size(), value.constData());
        };
        set(XCB_ATOM_WM_NAME, title);
        set(XCB_ATOM_WM_CLASS, instance + '\0' + windowClass + '\0');
        if (!machine.isEmpty())
            set(XCB_ATOM_WM_CLIENT_MACHINE, machine);
        xcb_map_window(m_connection, m_window);
        xcb_flush(m_connection);
    }
    ~PlainXWindow() { xcb_disconnect(m_connection); }
    PlainXWindow(const PlainXWindow &) = delete;
    PlainXWindow &operator=(const PlainXWindow &) = delete;

    quint32 id() const { return m_window; }

private:
    xcb_connection_t *m_connection;
    xcb_window_t m_window = XCB_WINDOW_NONE;
};

} // namespace

// The foreground and running applications, and bringing forward a started program's window, on a real X server
// with a window manager.
class TestDesktopApps : public QObject {
    Q_OBJECT
    engine::BinaryMessenger m_messenger;
    QTemporaryDir m_dir;
    QString m_alpha; // a program with a desktop entry
    QString m_beta;  // a program without

    QVariant invoke(const QString &channel, const QString &method, const QVariant &arguments = {})
    {
        return await(engine::MethodChannel(channel, m_messenger).invokeMethod(method, arguments));
    }

    // This test program under another name: each copy is a program of its own to the desktop.
    QString copyOfThisProgram(const QString &name)
    {
        const QString path = m_dir.filePath(name + QLatin1Char('/') + name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        if (!QFile::copy(QCoreApplication::applicationFilePath(), path))
            return QString();
        QFile::setPermissions(path, QFile::permissions(QCoreApplication::applicationFilePath()));
        return QFileInfo(path).canonicalFilePath();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_alpha = copyOfThisProgram(QStringLiteral("alpha"));
        m_beta = copyOfThisProgram(QStringLiteral("beta"));
        QVERIFY(!m_alpha.isEmpty() && !m_beta.isEmpty());
        QImage picture(64, 64, QImage::Format_ARGB32);
        picture.fill(Qt::green);
        const QString picturePath = m_dir.filePath(QStringLiteral("alpha.png"));
        QVERIFY(picture.save(picturePath));
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QDir().mkpath(applications);
        QFile entry(applications + QStringLiteral("/alpha-studio.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Alpha Studio\nExec=" + m_alpha.toUtf8() +
                    " %F\nIcon=" + picturePath.toUtf8() + "\n");
    }

    void activeAndRunningApps_followTheDesktop()
    {
        host::X11DesktopApps apps;
        host::ActiveAppChannel channel(m_messenger, apps);
        // The application's side, which asks again only when the host tells of another window in front.
        app::ActiveAppWatch watch(m_messenger);
        const auto watchedName = [&watch] {
            return await(watch.current()).value_or(app::ActiveAppHelper::AppInfo()).value(names::kAppNameKey);
        };
        Windows alpha(m_alpha, kShowWindows, Qt::red, {QStringLiteral("Alpha one"), QStringLiteral("Alpha two")});
        Windows beta(m_beta, kShowWindows, Qt::blue, {QStringLiteral("Beta board")});
        quint32 alphaOne = 0, alphaTwo = 0, betaBoard = 0;
        QTRY_VERIFY_WITH_TIMEOUT((alphaOne = windowTitled(QStringLiteral("Alpha one"))) &&
                                     (alphaTwo = windowTitled(QStringLiteral("Alpha two"))) &&
                                     (betaBoard = windowTitled(QStringLiteral("Beta board"))),
                                 20000);

        struct Step {
            quint32 window;
            QString title;
            QString name;
            QString path;
        };
        const QList<Step> steps{{betaBoard, QStringLiteral("Beta board"), QStringLiteral("beta"), m_beta},
                                {alphaOne, QStringLiteral("Alpha one"), QStringLiteral("Alpha Studio"), m_alpha},
                                {betaBoard, QStringLiteral("Beta board"), QStringLiteral("beta"), m_beta},
                                {alphaTwo, QStringLiteral("Alpha two"), QStringLiteral("Alpha Studio"), m_alpha}};
        for (const Step &step : steps) {
            activate(step.window);
            QTRY_COMPARE(activeWindow(), step.window);
            const QVariantMap expected{{QStringLiteral("name"), step.name},
                                       {QStringLiteral("bundleId"), step.path},
                                       {QStringLiteral("keptUntilChange"), true}};
            QTRY_COMPARE(invoke(names::kActiveApp, names::kGetActiveAppInfo), QVariant(expected));
            QCOMPARE(invoke(names::kActiveApp, names::kGetActiveAppName), QVariant(step.name));
            // Kept once asked; the window manager may still tell of a change on the way, which asks again.
            QTRY_VERIFY(watchedName() == step.name && watch.kept());
            QCOMPARE(apps.activeWindow().value_or(host::DesktopApps::Window()).title, step.title);
        }

        // One entry a program: the desktop entry's name and picture for alpha, the window's own icon for beta.
        const QVariantList running = invoke(names::kActiveApp, names::kGetRunningApps).toList();
        QCOMPARE(running.size(), 2);
        QVariantMap byPath;
        for (const QVariant &entry : running)
            byPath.insert(entry.toMap().value(QStringLiteral("bundleId")).toString(), entry);
        QCOMPARE(byPath.value(m_alpha).toMap().value(QStringLiteral("name")), QVariant(QStringLiteral("Alpha Studio")));
        QCOMPARE(iconColour(byPath.value(m_alpha).toMap().value(QStringLiteral("icon"))), QColor(Qt::green));
        QCOMPARE(byPath.value(m_beta).toMap().value(QStringLiteral("name")), QVariant(QStringLiteral("beta")));
        QCOMPARE(iconColour(byPath.value(m_beta).toMap().value(QStringLiteral("icon"))), QColor(Qt::blue));
        // The topmost first: alpha's second window was activated last.
        QCOMPARE(running.first().toMap().value(QStringLiteral("bundleId")), QVariant(m_alpha));

        // An icon asked for by path alone: beta's comes from its window.
        QCOMPARE(iconColour(
                     invoke(names::kActiveApp, names::kGetAppIcon, QVariantMap{{QStringLiteral("bundleId"), m_beta}})),
                 QColor(Qt::blue));
        QCOMPARE(invoke(names::kActiveApp, names::kGetAppIcon,
                        QVariantMap{{QStringLiteral("bundleId"), m_dir.filePath(QStringLiteral("gone"))}}),
                 QVariant());
    }

    // A window that does not name its process is the program's whose client made it, as the X server tells; where
    // no process can be found (a program on another machine), its class stands for the program.
    void windowWithoutProcessId_isFoundThroughTheServer_data()
    {
        QTest::addColumn<QByteArray>("machine");
        QTest::addColumn<bool>("byProgram"); // false: by its class
        QTest::newRow("program of this machine") << QByteArray() << true;
        QTest::newRow("this machine named") << QSysInfo::machineHostName().toLatin1() << true;
        QTest::newRow("program on another machine") << QByteArray("far-studio") << false;
    }
    void windowWithoutProcessId_isFoundThroughTheServer()
    {
        QFETCH(QByteArray, machine);
        QFETCH(bool, byProgram);
        host::X11DesktopApps apps;
        host::ActiveAppChannel channel(m_messenger, apps);
        const PlainXWindow window("Plain board", "plainboard", "PlainBoard", machine);
        QVERIFY(window.id());
        QTRY_VERIFY_WITH_TIMEOUT(windowTitled(QStringLiteral("Plain board")) == window.id(), 20000);
        QCOMPARE(xdotool({QStringLiteral("getwindowpid"), QString::number(window.id())}), QString());

        // This test's own process made the window.
        const QString self = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
        const QString program = byProgram ? self : QStringLiteral("PlainBoard");
        const QString name = byProgram ? QFileInfo(self).fileName() : QStringLiteral("PlainBoard");
        QVariantMap listed;
        for (const QVariant &entry : invoke(names::kActiveApp, names::kGetRunningApps).toList()) {
            if (entry.toMap().value(QStringLiteral("bundleId")) == program)
                listed = entry.toMap();
        }
        QCOMPARE(listed.value(QStringLiteral("name")), QVariant(name));

        // In front, it is the same program.
        activate(window.id());
        QTRY_COMPARE(activeWindow(), window.id());
        const QVariantMap expected{{QStringLiteral("name"), name},
                                   {QStringLiteral("bundleId"), program},
                                   {QStringLiteral("keptUntilChange"), true}};
        QTRY_COMPARE(invoke(names::kActiveApp, names::kGetActiveAppInfo), QVariant(expected));
    }

    // The window manager's own events tell of each window put in front, and of nothing while the front stays.
    void activeWindowChanges_areToldByTheDesktop()
    {
        host::X11DesktopApps apps;
        int told = 0;
        QVERIFY(apps.watchActiveWindow([&told] { ++told; }));
        Windows alpha(m_alpha, kShowWindows, Qt::red, {QStringLiteral("Alpha told")});
        Windows beta(m_beta, kShowWindows, Qt::blue, {QStringLiteral("Beta told")});
        quint32 alphaWindow = 0, betaWindow = 0;
        QTRY_VERIFY_WITH_TIMEOUT((alphaWindow = windowTitled(QStringLiteral("Alpha told"))) &&
                                     (betaWindow = windowTitled(QStringLiteral("Beta told"))),
                                 20000);
        // From a known front: putting the window already in front there again is no change.
        activate(betaWindow);
        QTRY_COMPARE(activeWindow(), betaWindow);

        for (const quint32 window : {alphaWindow, betaWindow, alphaWindow}) {
            const int before = told;
            activate(window);
            QTRY_VERIFY(told > before);
            QCOMPARE(apps.activeWindow().value_or(host::DesktopApps::Window()).id, window);
        }
        const int settled = told;
        QTest::qWait(1500);
        QCOMPARE(told, settled);

        // Stopped: no more calls.
        QVERIFY(apps.watchActiveWindow(nullptr));
        activate(betaWindow);
        QTRY_COMPARE(activeWindow(), betaWindow);
        QTest::qWait(300);
        QCOMPARE(told, settled);
    }

    // Only the window of the process the program started comes forward, even through a child of it and from
    // minimised; a window of another program whose title names the same program never does.
    void focus_onlyTheStartedProgramsWindow()
    {
        host::X11WindowFinder finder;
        host::WindowFocusChannel channel(m_messenger, finder);
        Windows neutral(m_alpha, kShowWindows, Qt::red, {QStringLiteral("Neutral")});
        Windows lookalike(m_beta, kShowWindows, Qt::blue, {QStringLiteral("Adobe Bridge 2025")});
        Windows started(QCoreApplication::applicationFilePath(), kStartChild, Qt::gray,
                        {QStringLiteral("Folder view")});
        QProcess silent; // started, but shows no window
        silent.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(silent.waitForStarted());
        quint32 neutralWindow = 0, lookalikeWindow = 0, startedWindow = 0;
        QTRY_VERIFY_WITH_TIMEOUT((neutralWindow = windowTitled(QStringLiteral("Neutral"))) &&
                                     (lookalikeWindow = windowTitled(QStringLiteral("Adobe Bridge 2025"))) &&
                                     (startedWindow = windowTitled(QStringLiteral("Folder view"))),
                                 20000);
        const auto focus = [this](const QVariant &arguments) {
            return invoke(names::kWindowFocus, names::kFocusBridgeWindow, arguments);
        };
        const auto pid = [](qint64 value) { return QVariant(QVariantMap{{QStringLiteral("pid"), value}}); };

        activate(neutralWindow);
        QCOMPARE(focus(pid(started.pid())), QVariant(true));
        QTRY_COMPARE(activeWindow(), startedWindow);

        xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(startedWindow)});
        activate(neutralWindow);
        QTRY_COMPARE(windowTitled(QStringLiteral("Folder view")), 0u);
        QCOMPARE(focus(pid(started.pid())), QVariant(true));
        QTRY_COMPARE(activeWindow(), startedWindow);
        QCOMPARE(windowTitled(QStringLiteral("Folder view")), startedWindow);

        activate(neutralWindow);
        QCOMPARE(focus(pid(silent.processId())), QVariant(false));
        QCOMPARE(focus(QVariant()), QVariant(false));
        // Had either call asked the window manager for a window, it would have done so before it handles a request
        // sent after them: the server has every request of this process, then a minimising is asked for and done.
        X11Program::sync();
        xdotool({QStringLiteral("windowminimize"), QStringLiteral("--sync"), QString::number(lookalikeWindow)});
        QTRY_COMPARE(windowTitled(QStringLiteral("Adobe Bridge 2025")), 0u);
        QCOMPARE(activeWindow(), neutralWindow);
        silent.kill();
        silent.waitForFinished();
    }
};

// The program also runs as the helpers the tests start: one that shows windows, one that starts a child.
static int runHelper(int argc, char **argv)
{
    return qstrcmp(argv[1], kShowWindows) == 0 ? showWindows(argc, argv) : startChild(argc, argv);
}

QUORVEL_TEST_MAIN_WITH_CHILD(TestDesktopApps,
                             argc > 3 && (qstrcmp(argv[1], kShowWindows) == 0 || qstrcmp(argv[1], kStartChild) == 0),
                             runHelper)

#include "tst_desktop_apps.moc"
