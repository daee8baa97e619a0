#pragma once

#include "engine/channels/method_call.h"
#include "host/os/host_platform.h"
#include "host/window/popover_geometry.h"
#include "host/window/win32_window.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class ActiveAppChannel;
class AppChannel;
class BootstrapChannel;
class ColorPickerChannel;
class ConfiguratorChannel;
class EyedropperChannel;
class MenubarChannel;
class PopoverTray;
class QuickLookChannel;
class RegistryStore;
class ScreenshotChannel;
class SplashWindow;
class StartupChannel;
class WindowDragLoop;
class WindowFocusChannel;

// What the host runs inside its window: the application's arguments and how to start it in a view.
// The starter answers the object that keeps the application alive, or null when it cannot start.
// previousRun tells whether the application has run in this home before (see PreviousRun); the window asks it only
// when the registry alone asks for the set-up, and without it the registry decides alone.
struct EngineProject {
    QStringList arguments;
    std::function<std::unique_ptr<QObject>(QWidget *view, const QStringList &arguments)> start;
    std::function<bool()> previousRun;
    // In normal mode, called once the panel is asked to show, before the splash's first frame: work the application
    // can begin on other threads while the splash draws. Returns at once.
    std::function<void()> prepare;
};

// The program's main window: a narrow frameless topmost panel holding the application's view. It
// decides the mode once more, places itself from the registry, starts the application and serves
// the host's channels; closing it hides the panel, or ends the process in configurator mode.
//
// All rectangles are physical screen pixels (see DisplayInfo).
class PopoverWindow : public Win32Window {
    Q_OBJECT
public:
    using PanelSize = PopoverGeometry::PanelSize;
    static constexpr int kResizeDurationMs = 450;
    static constexpr int kAnimationIntervalMs = 16;
    // How long the application waits for the splash's first frame before it starts anyway.
    static constexpr int kStartWithoutSplashMs = 500;
    // The tray comes with the application's first frame, or after this long without it. The hot key is asked for
    // before the panel first shows, so Alt+F works from then on; the answer is read with the tray.
    static constexpr int kTrayWithoutFrameMs = 3000;

    PopoverWindow(EngineProject project, RegistryStore &registry, DisplayInfo &display,
                  engine::BinaryMessenger &messenger, HostPlatform platform = HostPlatform::system());
    ~PopoverWindow() override;

    bool isConfiguratorMode() const { return m_configuratorMode; }
    bool isShown() const { return m_shown; }
    bool isAnimating() const { return m_animation.running; }
    bool isDragging() const;
    bool hotkeyEnabled() const { return m_hotkeyEnabled; }
    void setHotkeyEnabled(bool enabled) { m_hotkeyEnabled = enabled; }
    unsigned currentDpi() const { return m_currentDpi; }
    PanelSize panelSize() const { return m_size; }
    std::optional<QRect> savedRect() const { return m_savedRect; }
    // Milliseconds of a steady clock; the animation reads it, tests replace it.
    void setClock(std::function<qint64()> now) { m_now = std::move(now); }

    // Size, place and remember.
    unsigned windowDpi() const;
    void applySizeTable(unsigned dpi);
    QRect workArea() const;
    QRect defaultRect() const;
    void loadSavedGeometry();
    void saveWindowRect(const QRect &rect);
    void moveToCorner(int commandId);
    void handleDpiChange(unsigned dpi);
    // The window went to a monitor of another DPI: the size table of that DPI applies at once.
    void windowDpiChanged();
    // Monitors, work areas or their DPI changed.
    void displaySettingsChanged();
    // The shown panel moved the least that puts it inside its work area (into the corner again when it stood near
    // one) and, in normal mode, clear of the tray icon; remembered when it moved. A panel or dock that reserves an
    // edge, or a tray icon that docks under the panel, moves it.
    void fitToDesktop();

    // Show, hide and resize.
    void showPopover();
    void hidePopover();
    void togglePopover();
    void sendVisibility(bool visible);
    void animateToHeight(int height);

    // Tray, hot key and splash (normal mode).
    PopoverTray *tray() const { return m_tray.get(); }
    SplashWindow *splash() const;
    void setAlertDot(bool on);
    bool alertDot() const { return m_alertDot; }
    void hideSplash();
    // How long the tray waits for the application's first frame (kTrayWithoutFrameMs); set before create().
    void setTrayWithoutFrameMs(int milliseconds) { m_trayWithoutFrameMs = milliseconds; }
    // The tray menu's Exit: the window goes and the event loop ends.
    void exitProgram();

protected:
    bool onCreate() override;
    void onDestroy() override;
    void closeEvent(QCloseEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    // In configurator mode a press near the window's border resizes it.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Starts the application in its view; false when the project gives no application.
    bool startApplication();
    // In normal mode the application starts once the splash has been drawn: the panel is on the screen first.
    void startApplicationAfterSplash();
    // Sends the request for Alt+F ahead of the panel's first showing, without waiting for the answer.
    void requestToggleHotKey();
    void setUpTray();
    void placeConfigurator();
    // The plug-ins the host brings along, before its own channels: the region capture.
    void registerPlugins();
    void registerChannels();
    void watchScreens();
    void setRect(const QRect &rect);
    // In normal mode, rect moved clear of the tray icon where it covers it (PopoverGeometry::clearOfIcon).
    QRect clearOfTrayIcon(const QRect &rect) const;
    void animationStep();
    // The end of a drag: snap to a corner when near one, and remember the place.
    void exitSizeMove();
    QCoro::Task<QVariant> answerHidePopover(const engine::MethodCall &call);
    QCoro::Task<QVariant> answerWindowDrag(const engine::MethodCall &call);
    QCoro::Task<QVariant> dragUntilReleased();
    QCoro::Task<QVariant> answerResize(const engine::MethodCall &call);
    QCoro::Task<QVariant> answerSplash(const engine::MethodCall &call);
    void fitSplash();

    EngineProject m_project;
    RegistryStore &m_registry;
    engine::BinaryMessenger &m_messenger;
    std::unique_ptr<QObject> m_viewController;
    HostPlatform m_platform;
    std::unique_ptr<PopoverTray> m_tray;
    QPointer<SplashWindow> m_splash;
    QWidget *m_view = nullptr;
    bool m_startPending = false;
    QTimer m_startTimer; // starts the application should the splash not be drawn
    bool m_alertDot = false;
    int m_trayWithoutFrameMs = kTrayWithoutFrameMs;

    std::unique_ptr<ScreenshotChannel> m_screenshot;
    std::unique_ptr<EyedropperChannel> m_eyedropper;
    std::unique_ptr<ColorPickerChannel> m_colorPicker;
    std::unique_ptr<ConfiguratorChannel> m_configurator;
    std::unique_ptr<BootstrapChannel> m_bootstrap;
    std::unique_ptr<AppChannel> m_app;
    std::unique_ptr<WindowFocusChannel> m_windowFocus;
    std::unique_ptr<engine::MethodChannel> m_splashChannel;
    std::unique_ptr<StartupChannel> m_startup;
    std::unique_ptr<MenubarChannel> m_menubar;
    std::unique_ptr<engine::MethodChannel> m_hidePopover;
    std::unique_ptr<engine::MethodChannel> m_windowDrag;
    std::unique_ptr<engine::MethodChannel> m_resize;
    std::unique_ptr<ActiveAppChannel> m_activeApp;
    std::unique_ptr<QuickLookChannel> m_quickLook;
    std::unique_ptr<engine::MethodChannel> m_windowVisibility;

    bool m_configuratorMode = false;
    struct ResizeAnimation {
        bool running = false;
        QRect start;
        QRect target;
        qint64 startTime = 0;
        int duration = 220;
    } m_animation;
    QTimer m_animationTimer;
    // A move by the window manager is saved once the window has stood still this long; a drag of ours saves when it
    // ends. Either way a move is one registry write, not one per move event.
    static constexpr int kMoveSaveDelayMs = 400;
    QTimer m_moveSaveTimer;
    void saveAfterMove();
    std::function<qint64()> m_now;
    std::unique_ptr<WindowDragLoop> m_dragLoop;

    std::optional<QRect> m_savedRect;
    bool m_shown = false;
    bool m_quitOnCloseRequest = false;
    bool m_hotkeyEnabled = true;
    unsigned m_currentDpi = 0;
    bool m_loggedNoChange = false; // the latest DPI check found no change and said so
    bool m_loggedFiguresDrawn = false; // the start's dashboard drew its figures, and the log says so
    PanelSize m_size{640, 1040, 85};
};

} // namespace quorvel::host
