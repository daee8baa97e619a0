#pragma once

#include <QString>

// The method channels the host serves or calls, and their method names.
namespace quorvel::host::channel_names {

inline const QString kConfigurator = QStringLiteral("com.quorvel/configurator");
inline const QString kPickDirectory = QStringLiteral("pickDirectory");
inline const QString kPickLogo = QStringLiteral("pickLogo");
inline const QString kCheckScreenRecording = QStringLiteral("checkScreenRecording");
inline const QString kRequestScreenRecording = QStringLiteral("requestScreenRecording");
inline const QString kSaveProgress = QStringLiteral("saveProgress");
inline const QString kLoadProgress = QStringLiteral("loadProgress");
inline const QString kCompleteSetup = QStringLiteral("completeSetup");

inline const QString kBootstrap = QStringLiteral("com.quorvel/bootstrap");
inline const QString kGetBootstrapData = QStringLiteral("getBootstrapData");
inline const QString kClearBootstrapData = QStringLiteral("clearBootstrapData");

inline const QString kApp = QStringLiteral("com.quorvel/app");
inline const QString kIsConfigurator = QStringLiteral("isConfigurator");
inline const QString kRestartApp = QStringLiteral("restartApp");
inline const QString kCloseApp = QStringLiteral("closeApp");

inline const QString kSplash = QStringLiteral("com.quorvel/splash");
inline const QString kHideSplash = QStringLiteral("hideSplash");

inline const QString kStartup = QStringLiteral("com.quorvel/startup");
inline const QString kIsLaunchAtLoginEnabled = QStringLiteral("isLaunchAtLoginEnabled");
inline const QString kSetLaunchAtLoginEnabled = QStringLiteral("setLaunchAtLoginEnabled");
inline const QString kEnabledArgument = QStringLiteral("enabled");

inline const QString kMenubar = QStringLiteral("com.quorvel/menubar");
inline const QString kSetAlertDot = QStringLiteral("setAlertDot");
inline const QString kActiveArgument = QStringLiteral("active");

inline const QString kHidePopover = QStringLiteral("com.quorvel/hidePopover");
inline const QString kHidePopoverMethod = QStringLiteral("hidePopover");

inline const QString kWindowDrag = QStringLiteral("com.quorvel/windowDrag");
inline const QString kStartDrag = QStringLiteral("startDrag");

inline const QString kResize = QStringLiteral("com.quorvel/resize");
inline const QString kResizePopoverToTimerHeight = QStringLiteral("resizePopoverToTimerHeight");
inline const QString kResetPopoverSize = QStringLiteral("resetPopoverSize");

inline const QString kWindowVisibility = QStringLiteral("com.quorvel/windowVisibility");
inline const QString kSetVisible = QStringLiteral("setVisible");

} // namespace quorvel::host::channel_names
