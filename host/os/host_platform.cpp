#include "host/os/host_platform.h"

#include "host/os/qt_color_dialog.h"
#include "host/os/qt_file_dialogs.h"
#include "host/os/qt_process_launcher.h"
#include "host/os/qt_region_capture.h"
#include "host/os/qt_screen_eyedropper.h"
#include "host/os/qt_tray_icon.h"
#include "host/os/x11_desktop_apps.h"
#include "host/os/x11_global_hot_key.h"
#include "host/os/x11_screen_eyedropper.h"
#include "host/os/x11_window_finder.h"
#include "host/os/xdg_launch_at_login.h"

#include <QGuiApplication>

namespace quorvel::host {

HostPlatform HostPlatform::system()
{
    HostPlatform platform;
    platform.tray = std::make_unique<QtTrayIcon>();
    platform.hotKey = std::make_unique<X11GlobalHotKey>();
    platform.launchAtLogin = std::make_unique<XdgLaunchAtLogin>();
    platform.processes = std::make_unique<QtProcessLauncher>();
    platform.dialogs = std::make_unique<QtFileDialogs>();
    platform.apps = std::make_unique<X11DesktopApps>();
    platform.windows = std::make_unique<X11WindowFinder>();
    platform.regionCapture = std::make_unique<QtRegionCapture>();
    // On an X server the pick reads the live screen; elsewhere it picks from a picture taken as it starts.
    const bool x11 = qGuiApp && qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11)
        platform.eyedropper = std::make_unique<X11ScreenEyedropper>(qgetenv("DISPLAY"));
    else
        platform.eyedropper = std::make_unique<QtScreenEyedropper>();
    platform.colorDialog = std::make_unique<QtColorDialog>();
    return platform;
}

} // namespace quorvel::host
