#pragma once

#include <QString>

// Names of the host's channels that the application calls, of their methods and of their argument keys.
namespace quorvel::app::channel_names {

inline const QString kApp = QStringLiteral("com.quorvel/app");
inline const QString kConfigurator = QStringLiteral("com.quorvel/configurator");
inline const QString kStartup = QStringLiteral("com.quorvel/startup");
inline const QString kWindowVisibility = QStringLiteral("com.quorvel/windowVisibility");
inline const QString kMenubar = QStringLiteral("com.quorvel/menubar");
inline const QString kFinder = QStringLiteral("com.quorvel/finder");
inline const QString kReminders = QStringLiteral("com.quorvel/reminders");
inline const QString kWindowFocus = QStringLiteral("com.quorvel/windowFocus");
inline const QString kSplash = QStringLiteral("com.quorvel/splash");

inline const QString kIsConfigurator = QStringLiteral("isConfigurator");
inline const QString kLoadProgress = QStringLiteral("loadProgress");
inline const QString kIsLaunchAtLoginEnabled = QStringLiteral("isLaunchAtLoginEnabled");
inline const QString kSetLaunchAtLoginEnabled = QStringLiteral("setLaunchAtLoginEnabled");
inline const QString kSetVisible = QStringLiteral("setVisible");
inline const QString kSetAlertDot = QStringLiteral("setAlertDot");
inline const QString kAccessSecuredDirectory = QStringLiteral("accessSecuredDirectory");
inline const QString kCreateBookmark = QStringLiteral("createBookmark");
inline const QString kTestWriteAccess = QStringLiteral("testWriteAccess");
inline const QString kPickDirectory = QStringLiteral("pickDirectory");
inline const QString kRemoveReminder = QStringLiteral("removeReminder");
inline const QString kFocusBridgeWindow = QStringLiteral("focusBridgeWindow");
inline const QString kHideSplash = QStringLiteral("hideSplash");

inline const QString kEnabledArgument = QStringLiteral("enabled");
inline const QString kActiveArgument = QStringLiteral("active");
inline const QString kPathArgument = QStringLiteral("path");
inline const QString kPreferVolumesArgument = QStringLiteral("preferVolumes");
inline const QString kOrderIdArgument = QStringLiteral("orderId");

} // namespace quorvel::app::channel_names
