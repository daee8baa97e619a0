#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "host/os/memory_color_dialog.h"
#include "host/os/memory_desktop_apps.h"
#include "host/os/memory_display_info.h"
#include "host/os/memory_file_dialogs.h"
#include "host/os/memory_global_hot_key.h"
#include "host/os/memory_launch_at_login.h"
#include "host/os/memory_process_launcher.h"
#include "host/os/memory_region_capture.h"
#include "host/os/memory_registry_store.h"
#include "host/os/memory_screen_eyedropper.h"
#include "host/os/memory_tray_icon.h"
#include "host/os/memory_window_finder.h"
#include "host/registry_names.h"
#include "host/window/popover_window.h"
#include "tests/support/await.h"

#include <QTest>

#include <functional>
#include <optional>

namespace quorvel::tests {

// The main window on made-up screens, registry and desktop facilities, with an empty application.
// The fakes stay reachable through the plain pointers.
struct HostPanel {
    host::MemoryRegistryStore registry;
    host::MemoryDisplayInfo display;
    engine::BinaryMessenger messenger;
    host::MemoryTrayIcon *tray = nullptr;
    host::MemoryGlobalHotKey *hotKey = nullptr;
    host::MemoryLaunchAtLogin *launchAtLogin = nullptr;
    host::MemoryProcessLauncher *processes = nullptr;
    host::MemoryFileDialogs *dialogs = nullptr;
    host::MemoryDesktopApps *apps = nullptr;
    host::MemoryWindowFinder *windows = nullptr;
    host::MemoryRegionCapture *regionCapture = nullptr;
    host::MemoryScreenEyedropper *eyedropper = nullptr;
    host::MemoryColorDialog *colorDialog = nullptr;
    QList<bool> visibility;
    QList<int> quits;
    int started = 0; // how often the application was started
    // How long the tray waits for the application's first frame, when not the program's own.
    std::optional<int> trayWithoutFrameMs;
    // Fills the application's view when the application starts; by default it stays empty.
    std::function<void(QWidget *view)> buildView;
    std::unique_ptr<host::PopoverWindow> window;

    explicit HostPanel(bool configured = true)
    {
        if (configured)
            registry.write(host::registry_names::kBootstrapKey, host::registry_names::kConfigComplete,
                           host::RegistryStore::Value::dword(1));
        engine::MethodChannel(engine::channel_names::kWindowVisibility, messenger)
            .setMethodCallHandler([this](const engine::MethodCall &call) {
                if (call.method == engine::channel_names::kSetVisible)
                    visibility.append(call.arguments.toBool());
                return nothing();
            });
    }

    static QCoro::Task<QVariant> nothing() { co_return QVariant(); }

    // The fakes, made before the window so a test can set them up; create() hands them over.
    host::HostPlatform prepared = fakes();

    host::HostPlatform fakes()
    {
        host::HostPlatform platform;
        platform.tray = std::make_unique<host::MemoryTrayIcon>();
        platform.hotKey = std::make_unique<host::MemoryGlobalHotKey>();
        platform.launchAtLogin = std::make_unique<host::MemoryLaunchAtLogin>();
        platform.processes = std::make_unique<host::MemoryProcessLauncher>();
        platform.dialogs = std::make_unique<host::MemoryFileDialogs>();
        platform.apps = std::make_unique<host::MemoryDesktopApps>();
        platform.windows = std::make_unique<host::MemoryWindowFinder>();
        platform.regionCapture = std::make_unique<host::MemoryRegionCapture>();
        platform.eyedropper = std::make_unique<host::MemoryScreenEyedropper>();
        platform.colorDialog = std::make_unique<host::MemoryColorDialog>();
        tray = static_cast<host::MemoryTrayIcon *>(platform.tray.get());
        hotKey = static_cast<host::MemoryGlobalHotKey *>(platform.hotKey.get());
        launchAtLogin = static_cast<host::MemoryLaunchAtLogin *>(platform.launchAtLogin.get());
        processes = static_cast<host::MemoryProcessLauncher *>(platform.processes.get());
        dialogs = static_cast<host::MemoryFileDialogs *>(platform.dialogs.get());
        apps = static_cast<host::MemoryDesktopApps *>(platform.apps.get());
        windows = static_cast<host::MemoryWindowFinder *>(platform.windows.get());
        regionCapture = static_cast<host::MemoryRegionCapture *>(platform.regionCapture.get());
        eyedropper = static_cast<host::MemoryScreenEyedropper *>(platform.eyedropper.get());
        colorDialog = static_cast<host::MemoryColorDialog *>(platform.colorDialog.get());
        return platform;
    }

    // Creates the window and lets its first frame come; then, unless told otherwise, the application draws its
    // first frame and hides the splash, after which the tray is set up and the hot key's answer read.
    // beforeStart runs once the window is shown, before the application starts in it.
    bool create(bool applicationDrawn = true, const std::function<void()> &beforeStart = {})
    {
        auto start = [this](QWidget *view, const QStringList &) {
            ++started;
            if (buildView)
                buildView(view);
            return std::make_unique<QObject>();
        };
        window = std::make_unique<host::PopoverWindow>(host::EngineProject{{}, start}, registry, display, messenger,
                                                       std::move(prepared));
        window->setQuitHandler([this](int exitCode) { quits.append(exitCode); });
        if (trayWithoutFrameMs)
            window->setTrayWithoutFrameMs(*trayWithoutFrameMs);
        if (!window->create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)))
            return false;
        if (beforeStart)
            beforeStart();
        if (!QTest::qWaitFor([this] { return !visibility.isEmpty(); }))
            return false;
        if (applicationDrawn) {
            invoke(engine::channel_names::kSplash, engine::channel_names::kHideSplash);
            QCoreApplication::processEvents();
        }
        return true;
    }

    QVariant invoke(const QString &channel, const QString &method, const QVariant &arguments = {})
    {
        return await(engine::MethodChannel(channel, messenger).invokeMethod(method, arguments));
    }

    std::optional<host::RegistryStore::Value> bootstrapValue(const QString &name) const
    {
        return registry.read(host::registry_names::kBootstrapKey, name);
    }
};

} // namespace quorvel::tests
