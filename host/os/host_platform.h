#pragma once

#include "host/os/color_dialog.h"
#include "host/os/desktop_apps.h"
#include "host/os/file_dialogs.h"
#include "host/os/global_hot_key.h"
#include "host/os/launch_at_login.h"
#include "host/os/process_launcher.h"
#include "host/os/region_capture.h"
#include "host/os/screen_eyedropper.h"
#include "host/os/tray_icon.h"
#include "host/os/window_finder.h"

#include <memory>

namespace quorvel::host {

// The desktop facilities the main window and its channels use, owned together.
struct HostPlatform {
    std::unique_ptr<TrayIcon> tray;
    std::unique_ptr<GlobalHotKey> hotKey;
    std::unique_ptr<LaunchAtLogin> launchAtLogin;
    std::unique_ptr<ProcessLauncher> processes;
    std::unique_ptr<FileDialogs> dialogs;
    std::unique_ptr<DesktopApps> apps;
    std::unique_ptr<WindowFinder> windows;
    std::unique_ptr<RegionCapture> regionCapture;
    std::unique_ptr<ScreenEyedropper> eyedropper;
    std::unique_ptr<ColorDialog> colorDialog;

    // The facilities of this machine.
    static HostPlatform system();
};

} // namespace quorvel::host
