#include "host/window/popover_window.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/bootstrap_mode.h"
#include "host/channels/active_app_channel.h"
#include "host/channels/app_channel.h"
#include "host/channels/bootstrap_channel.h"
#include "host/channels/color_picker_channel.h"
#include "host/channels/configurator_channel.h"
#include "host/channels/eyedropper_channel.h"
#include "host/channels/menubar_channel.h"
#include "host/channels/quick_look_channel.h"
#include "host/channels/screenshot_channel.h"
#include "host/channels/startup_channel.h"
#include "host/channels/tell_application.h"
#include "host/channels/window_focus_channel.h"
#include "host/host_log.h"
#include "host/os/display_info.h"
#include "host/os/registry_store.h"
#include "host/os/taskbar_presence.h"
#include "host/os/xdg_thumbnails.h"
#include "host/registry_names.h"
#include "host/window/popover_tray.h"
#include "host/window/splash_window.h"
#include "host/window/window_drag_loop.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWindow>

namespace quorvel::host {

namespace {

using Geometry = PopoverGeometry;

void logDpi(const QString &text)
{
    HostLog::write(QStringLiteral("[Quorvel][DPI] ") + text + QLatin1Char('\n'));
}

void rejectUnless(const engine::MethodCall &call, std::initializer_list<QString> methods)
{
    for (const QString &method : methods) {
        if (call.method == method)
            return;
    }
    throw engine::MethodNotImplementedException();
}

} // namespace

PopoverWindow::PopoverWindow(EngineProject project, RegistryStore &registry, DisplayInfo &display,
                             engine::BinaryMessenger &messenger, HostPlatform platform)
    : Win32Window(display), m_project(std::move(project)), m_registry(registry), m_messenger(messenger),
      m_platform(std::move(platform)), m_now([] { return QDeadlineTimer::current().deadline(); }),
      m_dragLoop(std::make_unique<WindowDragLoop>(*this, display))
{
    m_animationTimer.setInterval(kAnimationIntervalMs);
    connect(&m_animationTimer, &QTimer::timeout, this, &PopoverWindow::animationStep);
    m_moveSaveTimer.setSingleShot(true);
    m_moveSaveTimer.setInterval(kMoveSaveDelayMs);
    connect(&m_moveSaveTimer, &QTimer::timeout, this, &PopoverWindow::saveAfterMove);
}

PopoverWindow::~PopoverWindow()
{
    destroyWindow();
    // The handlers would outlive this window on the messenger; nobody answers for it any more.
    for (auto *channel : {m_splashChannel.get(), m_hidePopover.get(), m_windowDrag.get(), m_resize.get()}) {
        if (channel)
            channel->setMethodCallHandler(nullptr);
    }
}

bool PopoverWindow::onCreate()
{
    m_configuratorMode = BootstrapMode::decideModeLogged(m_registry, m_project.previousRun);
    applySizeTable(windowDpi());

    if (!m_configuratorMode) {
        loadSavedGeometry();
        // At the panel's own size wherever it stood: a remembered rectangle of another size is never shown or saved.
        const QRect rect = m_savedRect ? Geometry::panelRect(*m_savedRect, m_size, workArea()) : defaultRect();
        setRect(rect);
        // Kept, not written yet: the panel's first showing writes it, after the splash's first frame, so that a
        // first start syncs no file before anything is on the screen.
        m_savedRect = rect;
        m_splash = new SplashWindow(this, [this] { return windowDpi(); });
        TaskbarPresence::prepare();
        requestToggleHotKey();
        show(); // without taking the focus: the window does not accept activation on show
        TaskbarPresence::hideFromTaskbar(*this);
        m_shown = true;
        if (m_project.prepare)
            m_project.prepare();
    }

    m_view = new QWidget(this);
    m_view->setObjectName(QStringLiteral("applicationView"));
    setChildContent(m_view);
    fitSplash(); // above the view
    m_currentDpi = windowDpi();

    if (m_configuratorMode)
        placeConfigurator();
    applySizeTable(windowDpi());
    registerPlugins();
    registerChannels();
    watchScreens();
    if (!m_configuratorMode) {
        startApplicationAfterSplash();
        return true;
    }
    if (!startApplication())
        return false;
    // The first frame of the application shows the configurator at its row's size, centred on the work area (the
    // first rectangle was centred at another size), and tells the application.
    QTimer::singleShot(0, this, [this] {
        m_savedRect = Geometry::configuratorRect(workArea(), m_size);
        showPopover();
    });
    return true;
}

bool PopoverWindow::startApplication()
{
    HostLog::write(QStringLiteral("[Quorvel][Bootstrap] OnCreate: starting the application view\n"));
    m_viewController = m_project.start ? m_project.start(m_view, m_project.arguments) : nullptr;
    return m_viewController != nullptr;
}

void PopoverWindow::startApplicationAfterSplash()
{
    const auto start = [this] {
        if (!m_startPending || !hasWindow())
            return;
        m_startPending = false;
        m_startTimer.stop();
        // The tray, and the answer to the hot key's request, wait longer still: they are set up once the
        // application has drawn its first frame, or after a while without it.
        QTimer::singleShot(m_trayWithoutFrameMs, this, &PopoverWindow::setUpTray);
        if (!startApplication()) {
            HostLog::write(QStringLiteral("[Quorvel][Bootstrap] the application could not be started\n"));
            quit(1);
            return;
        }
        // Alt+F may have hidden the panel already; the application hears so and the panel stays hidden.
        if (m_shown)
            showPopover();
        else
            sendVisibility(false);
    };
    m_startPending = true;
    m_startTimer.setSingleShot(true);
    m_startTimer.start(kStartWithoutSplashMs);
    connect(&m_startTimer, &QTimer::timeout, this, start);
    // Queued: the frame reaches the screen before the application's start holds up the event loop.
    connect(m_splash, &SplashWindow::firstPainted, this, start, Qt::QueuedConnection);
}

void PopoverWindow::requestToggleHotKey()
{
    if (!m_hotkeyEnabled || !m_platform.hotKey)
        return;
    m_platform.hotKey->setHandler([this] { togglePopover(); });
    m_platform.hotKey->requestHotKey();
}

void PopoverWindow::setUpTray()
{
    if (m_tray || m_configuratorMode || !hasWindow())
        return;
    m_tray = std::make_unique<PopoverTray>(*this, m_registry, *m_platform.tray, *m_platform.hotKey);
    // The icon docks a moment after it is added, maybe under the panel.
    connect(m_platform.tray.get(), &TrayIcon::geometryChanged, this, &PopoverWindow::fitToDesktop);
    m_tray->setUp();
    // The application may have asked for the alert dot before the tray was there.
    if (m_alertDot)
        m_tray->setAlertDot(true);
    m_tray->registerToggleHotKey();
}

void PopoverWindow::placeConfigurator()
{
    m_registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, RegistryStore::Value::dword(0));
    m_size = {900, 1200, 1200};
    // Resizable by its edges (see the event filter); closing it ends the process.
    QCoreApplication::instance()->installEventFilter(this);
    const QRect rect = Geometry::configuratorFirstRect(workArea(), windowDpi());
    setRect(rect);
    m_savedRect = rect;
    m_quitOnCloseRequest = true;
}

void PopoverWindow::registerPlugins()
{
    if (m_platform.regionCapture)
        m_screenshot = std::make_unique<ScreenshotChannel>(m_messenger, *m_platform.regionCapture);
    if (m_platform.eyedropper)
        m_eyedropper = std::make_unique<EyedropperChannel>(m_messenger, *m_platform.eyedropper);
}

void PopoverWindow::registerChannels()
{
    if (m_configuratorMode)
        m_configurator = std::make_unique<ConfiguratorChannel>(m_messenger, *this, m_registry, *m_platform.dialogs,
                                                               *m_platform.processes);
    else
        m_bootstrap = std::make_unique<BootstrapChannel>(m_messenger, m_registry);
    m_app = std::make_unique<AppChannel>(m_messenger, *this, *m_platform.processes);
    m_windowFocus = std::make_unique<WindowFocusChannel>(m_messenger, *m_platform.windows);
    m_splashChannel = std::make_unique<engine::MethodChannel>(engine::channel_names::kSplash, m_messenger);
    m_splashChannel->setMethodCallHandler([this](engine::MethodCall call) { return answerSplash(call); });
    m_startup = std::make_unique<StartupChannel>(m_messenger, *m_platform.launchAtLogin, *m_platform.processes);
    m_menubar = std::make_unique<MenubarChannel>(m_messenger, *this);
    m_hidePopover = std::make_unique<engine::MethodChannel>(engine::channel_names::kHidePopover, m_messenger);
    m_hidePopover->setMethodCallHandler([this](engine::MethodCall call) { return answerHidePopover(call); });
    m_windowDrag = std::make_unique<engine::MethodChannel>(engine::channel_names::kWindowDrag, m_messenger);
    m_windowDrag->setMethodCallHandler([this](engine::MethodCall call) { return answerWindowDrag(call); });
    m_resize = std::make_unique<engine::MethodChannel>(engine::channel_names::kResize, m_messenger);
    m_resize->setMethodCallHandler([this](engine::MethodCall call) { return answerResize(call); });
    if (m_platform.colorDialog)
        m_colorPicker = std::make_unique<ColorPickerChannel>(m_messenger, *m_platform.colorDialog, this);
    m_activeApp = std::make_unique<ActiveAppChannel>(m_messenger, *m_platform.apps);
    m_quickLook = std::make_unique<QuickLookChannel>(m_messenger, this, display(), XdgThumbnails::thumbnailFor);
    m_windowVisibility = std::make_unique<engine::MethodChannel>(engine::channel_names::kWindowVisibility, m_messenger);
}

void PopoverWindow::watchScreens()
{
    if (QWindow *window = windowHandle())
        connect(window, &QWindow::screenChanged, this, &PopoverWindow::windowDpiChanged);
    const auto watch = [this](QScreen *screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &PopoverWindow::displaySettingsChanged);
        connect(screen, &QScreen::availableGeometryChanged, this, &PopoverWindow::displaySettingsChanged);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watch(screen);
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen *screen) {
        watch(screen);
        displaySettingsChanged();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &PopoverWindow::displaySettingsChanged);
}

void PopoverWindow::onDestroy()
{
    m_animationTimer.stop();
    if (m_moveSaveTimer.isActive()) {
        m_moveSaveTimer.stop();
        saveAfterMove();
    }
    if (m_tray)
        m_tray->tearDown();
    else if (m_platform.hotKey)
        m_platform.hotKey->unregisterHotKey(); // asked for at the show, before any tray
    delete m_splash;
    // An open preview closes while the application still runs, so it hears of it.
    m_quickLook.reset();
    m_viewController.reset();
}

void PopoverWindow::closeEvent(QCloseEvent *event)
{
    if (m_quitOnCloseRequest) {
        setQuitOnClose(true);
        destroyWindow();
        event->accept();
        return;
    }
    event->ignore();
    hidePopover();
}

void PopoverWindow::moveEvent(QMoveEvent *event)
{
    Win32Window::moveEvent(event);
    // Our own drag saves once, when it ends.
    if (m_animation.running || !m_shown || !hasWindow() || isDragging())
        return;
    m_moveSaveTimer.start();
}

void PopoverWindow::saveAfterMove()
{
    if (!hasWindow())
        return;
    if (const auto rect = display().windowRect(*this))
        saveWindowRect(*rect);
}

void PopoverWindow::resizeEvent(QResizeEvent *event)
{
    Win32Window::resizeEvent(event);
    fitSplash();
}

SplashWindow *PopoverWindow::splash() const
{
    return m_splash;
}

void PopoverWindow::fitSplash()
{
    if (m_splash)
        m_splash->fit();
}

void PopoverWindow::hideSplash()
{
    if (m_splash)
        HostLog::write(QStringLiteral("[Quorvel][Bootstrap] splash hidden: the application drew its first frame\n"));
    delete m_splash;
    QTimer::singleShot(0, this, &PopoverWindow::setUpTray);
}

void PopoverWindow::setAlertDot(bool on)
{
    m_alertDot = on;
    if (m_tray)
        m_tray->setAlertDot(on);
}

void PopoverWindow::exitProgram()
{
    m_quitOnCloseRequest = true;
    setQuitOnClose(true);
    destroyWindow();
}

bool PopoverWindow::isDragging() const
{
    return m_dragLoop->isRunning();
}

bool PopoverWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The press reaches the native window before any widget in it, so taking it there keeps the
    // application's view from seeing a press that starts a resize.
    if (!m_configuratorMode || event->type() != QEvent::MouseButtonPress || watched != windowHandle() ||
        static_cast<QMouseEvent *>(event)->button() != Qt::LeftButton)
        return Win32Window::eventFilter(watched, event);
    const auto rect = display().windowRect(*this);
    if (!rect)
        return false;
    const Qt::Edges edges =
        Geometry::resizeEdges(*rect, display().cursorPosition(), Geometry::resizeBand(windowDpi(), 0));
    return edges && windowHandle()->startSystemResize(edges);
}

unsigned PopoverWindow::windowDpi() const
{
    const unsigned dpi = display().dpiOf(*this);
    return dpi == 0 ? PopoverGeometry::kDefaultDpi : dpi;
}

void PopoverWindow::applySizeTable(unsigned dpi)
{
    m_size = Geometry::applySizeTable(dpi, m_configuratorMode ? Geometry::Mode::Configurator : Geometry::Mode::Normal);
}

QRect PopoverWindow::workArea() const
{
    const QRect window = display().windowRect(*this).value_or(geometry());
    return Geometry::workAreaFor(window, display().workAreas(), display().primaryWorkArea());
}

QRect PopoverWindow::defaultRect() const
{
    return Geometry::defaultRect(workArea(), m_size, windowDpi());
}

void PopoverWindow::loadSavedGeometry()
{
    const auto saved = Geometry::loadSavedGeometry(m_registry, windowDpi(), m_size, workArea());
    if (saved.hotkeyEnabled)
        m_hotkeyEnabled = *saved.hotkeyEnabled;
    m_savedRect = saved.rect;
}

void PopoverWindow::saveWindowRect(const QRect &rect)
{
    m_savedRect = rect;
    if (m_configuratorMode)
        return;
    Geometry::saveWindowRect(m_registry, rect, windowDpi());
}

void PopoverWindow::moveToCorner(int commandId)
{
    const QSize size = m_savedRect.value_or(defaultRect()).size();
    const auto corner = Geometry::moveToCorner(commandId, size, workArea(), windowDpi());
    if (!corner)
        return;
    const QRect rect = clearOfTrayIcon(*corner);
    saveWindowRect(rect);
    if (isVisible())
        setRect(rect);
}

void PopoverWindow::handleDpiChange(unsigned dpi)
{
    if (dpi == 0)
        return;
    if (m_currentDpi == 0) {
        m_currentDpi = dpi;
        logDpi(QStringLiteral("init dpi=%1").arg(dpi));
        return;
    }
    if (dpi == m_currentDpi) {
        // Every showing of the panel asks again: the same answer is logged once, not each time.
        if (!m_loggedNoChange)
            logDpi(QStringLiteral("no change dpi=%1").arg(dpi));
        m_loggedNoChange = true;
        return;
    }
    m_loggedNoChange = false;
    logDpi(QStringLiteral("change %1 -> %2").arg(m_currentDpi).arg(dpi));
    const auto current = display().windowRect(*this);
    if (!current) {
        m_currentDpi = dpi;
        logDpi(QStringLiteral("GetWindowRect failed"));
        return;
    }
    const PanelSize oldSize = m_size;
    applySizeTable(dpi);
    const QRect rect = Geometry::rectForDpiChange(*current, oldSize, m_size, workArea());
    setRect(rect);
    saveWindowRect(rect);
    m_currentDpi = dpi;
    update();
}

void PopoverWindow::windowDpiChanged()
{
    const unsigned dpi = windowDpi();
    logDpi(QStringLiteral("WM_DPICHANGED wparam=%1").arg((static_cast<quint64>(dpi) << 16) | dpi));
    handleDpiChange(dpi);
}

void PopoverWindow::displaySettingsChanged()
{
    const unsigned dpi = windowDpi();
    logDpi(QStringLiteral("WM_DISPLAY/SETTING dpi=%1").arg(dpi));
    handleDpiChange(dpi);
    fitToDesktop();
}

void PopoverWindow::fitToDesktop()
{
    if (!hasWindow() || isDestroying() || !isVisible() || m_animation.running || isDragging())
        return;
    const auto current = display().windowRect(*this);
    if (!current)
        return;
    const QRect area = workArea();
    QRect rect =
        m_configuratorMode ? Geometry::fitToWorkArea(*current, area) : Geometry::panelRect(*current, m_size, area);
    if (!m_configuratorMode && rect != *current) {
        if (const auto snapped = Geometry::snapToCorner(rect, area, windowDpi()))
            rect = *snapped;
    }
    rect = clearOfTrayIcon(rect);
    if (rect == *current)
        return;
    setRect(rect);
    saveWindowRect(rect);
}

void PopoverWindow::setRect(const QRect &rect)
{
    display().setWindowRect(*this, rect);
}

QRect PopoverWindow::clearOfTrayIcon(const QRect &rect) const
{
    if (m_configuratorMode || !m_tray || !m_platform.tray)
        return rect;
    return Geometry::clearOfIcon(rect, m_platform.tray->geometry(), workArea(), windowDpi());
}

void PopoverWindow::showPopover()
{
    // Nothing to show while the window goes down: it waits for the application's last writes.
    if (!hasWindow() || isDestroying())
        return;
    handleDpiChange(windowDpi());
    QRect rect = m_savedRect.value_or(defaultRect());
    if (m_configuratorMode) {
        // One height serves both: the configurator takes its row's size and may be made smaller to fit.
        if (m_savedRect)
            rect = Geometry::resizedKeepingNearerEdge(rect, m_size.width, m_size.fullHeight, workArea());
        rect = Geometry::fitToWorkArea(rect, workArea());
    } else {
        if (m_savedRect)
            rect = Geometry::panelRect(rect, m_size, workArea());
        rect = clearOfTrayIcon(rect);
    }
    if (isVisible()) {
        raise();
        setRect(rect);
    } else {
        setRect(rect);
        show();
        if (!m_configuratorMode)
            TaskbarPresence::hideFromTaskbar(*this);
        raise();
        activateWindow();
    }
    saveWindowRect(rect);
    m_shown = true;
    sendVisibility(true);
}

void PopoverWindow::hidePopover()
{
    if (!m_shown)
        return;
    if (m_moveSaveTimer.isActive()) {
        m_moveSaveTimer.stop();
        saveAfterMove();
    }
    hide();
    m_shown = false;
    sendVisibility(false);
}

void PopoverWindow::togglePopover()
{
    if (isVisible())
        hidePopover();
    else
        showPopover();
}

void PopoverWindow::sendVisibility(bool visible)
{
    if (m_windowVisibility)
        tellApplication(*m_windowVisibility, engine::channel_names::kSetVisible, visible);
}

void PopoverWindow::animateToHeight(int height)
{
    const auto current = display().windowRect(*this);
    if (!current)
        return;
    m_animationTimer.stop();
    m_animation.start = *current;
    m_animation.target = Geometry::resizedKeepingNearerEdge(*current, m_size.width, height, workArea());
    m_animation.duration = kResizeDurationMs;
    m_animation.running = true;
    m_animation.startTime = m_now();
    m_animationTimer.start();
}

void PopoverWindow::animationStep()
{
    if (!m_animation.running)
        return;
    const qint64 elapsed = m_now() - m_animation.startTime;
    setRect(Geometry::animationRect(m_animation.start, m_animation.target, elapsed, m_animation.duration));
    repaint();
    if (elapsed < m_animation.duration)
        return;
    m_animationTimer.stop();
    m_animation.running = false;
    saveWindowRect(m_animation.target);
    m_shown = true;
}

void PopoverWindow::exitSizeMove()
{
    if (m_animation.running || !m_shown)
        return;
    auto rect = display().windowRect(*this);
    if (!rect)
        return;
    const QRect dropped = *rect;
    if (const auto snapped = Geometry::snapToCorner(*rect, workArea(), windowDpi()))
        rect = snapped;
    rect = clearOfTrayIcon(*rect);
    if (*rect != dropped)
        setRect(*rect);
    saveWindowRect(*rect);
}

// The handlers check the method outside any coroutine body, so no braced list sits next to a co_await.
QCoro::Task<QVariant> PopoverWindow::answerHidePopover(const engine::MethodCall &call)
{
    rejectUnless(call, {engine::channel_names::kHidePopoverMethod});
    hidePopover();
    return engine::MethodChannel::answered();
}

QCoro::Task<QVariant> PopoverWindow::answerWindowDrag(const engine::MethodCall &call)
{
    rejectUnless(call, {engine::channel_names::kStartDrag});
    return dragUntilReleased();
}

QCoro::Task<QVariant> PopoverWindow::dragUntilReleased()
{
    QPointer<PopoverWindow> self(this);
    co_await m_dragLoop->run();
    if (self)
        self->exitSizeMove();
    co_return QVariant();
}

QCoro::Task<QVariant> PopoverWindow::answerSplash(const engine::MethodCall &call)
{
    rejectUnless(call, {engine::channel_names::kHideSplash, engine::channel_names::kShowSplashProgress,
                        engine::channel_names::kStartFiguresDrawn});
    if (call.method == engine::channel_names::kHideSplash) {
        hideSplash();
        return engine::MethodChannel::answered();
    }
    if (call.method == engine::channel_names::kStartFiguresDrawn) {
        // Once a process: a main screen built again (another language, a restore) is no start.
        if (!m_loggedFiguresDrawn)
            HostLog::write(QStringLiteral("[Quorvel][Bootstrap] figures drawn: the start's dashboard drew them\n"));
        m_loggedFiguresDrawn = true;
        return engine::MethodChannel::answered();
    }
    const QVariantMap arguments = call.arguments.toMap();
    // A report after the splash has gone (the application is on the screen already) changes nothing.
    if (m_splash) {
        m_splash->showProgress(
            SplashWindow::Progress{arguments.value(engine::channel_names::kTitleArgument).toString(),
                                   arguments.value(engine::channel_names::kDetailArgument).toString(),
                                   arguments.value(engine::channel_names::kDoneArgument).toInt(),
                                   arguments.value(engine::channel_names::kTotalArgument).toInt()});
    }
    return engine::MethodChannel::answered();
}

QCoro::Task<QVariant> PopoverWindow::answerResize(const engine::MethodCall &call)
{
    rejectUnless(call, {engine::channel_names::kResizePopoverToTimerHeight, engine::channel_names::kResetPopoverSize});
    animateToHeight(call.method == engine::channel_names::kResetPopoverSize ? m_size.fullHeight : m_size.compactHeight);
    return engine::MethodChannel::answered();
}

} // namespace quorvel::host
