#pragma once

#include <QString>

// Every method channel between the application and the host: the channel names, their method names
// and the argument keys. The host serves and the application calls through these names alone.
namespace quorvel::engine::channel_names {

// The first-run configurator's answers and pickers (served in configurator mode).
inline const QString kConfigurator = QStringLiteral("com.quorvel/configurator");
inline const QString kPickDirectory = QStringLiteral("pickDirectory");
inline const QString kPickLogo = QStringLiteral("pickLogo");
inline const QString kCheckScreenRecording = QStringLiteral("checkScreenRecording");
inline const QString kRequestScreenRecording = QStringLiteral("requestScreenRecording");
inline const QString kSaveProgress = QStringLiteral("saveProgress");
inline const QString kLoadProgress = QStringLiteral("loadProgress");
inline const QString kCompleteSetup = QStringLiteral("completeSetup");
// pickLogo's error for a picked file that is not taken as the logo: its details are a map of the reason (one of the
// words below) and the picked file's name.
inline const QString kLogoRefusedError = QStringLiteral("logo_refused");
inline const QString kLogoRefusalReason = QStringLiteral("reason");
inline const QString kLogoRefusalFileName = QStringLiteral("fileName");
inline const QString kLogoMissing = QStringLiteral("missing");
inline const QString kLogoNotAFile = QStringLiteral("notAFile");
inline const QString kLogoTooLarge = QStringLiteral("tooLarge");
inline const QString kLogoTooManyPixels = QStringLiteral("tooManyPixels");
inline const QString kLogoNotAPicture = QStringLiteral("notAPicture");

// The keys of the configurator's answers, as its progress, its completion and the bootstrap data carry them: the
// texts, the naming preset (an integer), the step (progress only) and the screen-recording flag (a bool).
inline const QString kLanguageAnswer = QStringLiteral("language");
inline const QString kDateFormatAnswer = QStringLiteral("dateFormat");
inline const QString kDirectoryPathAnswer = QStringLiteral("directoryPath");
inline const QString kCatalogNameAnswer = QStringLiteral("catalogName");
inline const QString kHourlyRateAnswer = QStringLiteral("hourlyRate");
inline const QString kMonthlyGoalAnswer = QStringLiteral("monthlyGoal");
inline const QString kClientNameAnswer = QStringLiteral("clientName");
inline const QString kLogoPathAnswer = QStringLiteral("logoPath");
inline const QString kOrderFormatPresetAnswer = QStringLiteral("orderFormatPreset");
inline const QString kStepAnswer = QStringLiteral("step");
inline const QString kScreenRecordingGrantedAnswer = QStringLiteral("screenRecordingGranted");

// The configurator's final answers, read once at the next normal start.
inline const QString kBootstrap = QStringLiteral("com.quorvel/bootstrap");
inline const QString kGetBootstrapData = QStringLiteral("getBootstrapData");
inline const QString kClearBootstrapData = QStringLiteral("clearBootstrapData");

// The mode of this start, restarting and closing the program.
inline const QString kApp = QStringLiteral("com.quorvel/app");
inline const QString kIsConfigurator = QStringLiteral("isConfigurator");
inline const QString kRestartApp = QStringLiteral("restartApp");
inline const QString kCloseApp = QStringLiteral("closeApp");

inline const QString kSplash = QStringLiteral("com.quorvel/splash");
inline const QString kHideSplash = QStringLiteral("hideSplash");
// While an upgrade of the database holds the start up: the splash shows what is being done (a title and a line
// below it, in the interface's language) and how far it has come (done of total steps) in place of its endless bar.
inline const QString kShowSplashProgress = QStringLiteral("showSplashProgress");
inline const QString kTitleArgument = QStringLiteral("title");
inline const QString kDetailArgument = QStringLiteral("detail");
inline const QString kDoneArgument = QStringLiteral("done");
inline const QString kTotalArgument = QStringLiteral("total");
// The start's dashboard has drawn its figures (not only its empty frame): the host logs it once, for the start bench.
inline const QString kStartFiguresDrawn = QStringLiteral("startFiguresDrawn");

// Launch at login.
inline const QString kStartup = QStringLiteral("com.quorvel/startup");
inline const QString kIsLaunchAtLoginEnabled = QStringLiteral("isLaunchAtLoginEnabled");
inline const QString kSetLaunchAtLoginEnabled = QStringLiteral("setLaunchAtLoginEnabled");
inline const QString kEnabledArgument = QStringLiteral("enabled");

// The tray icon's alert dot.
inline const QString kMenubar = QStringLiteral("com.quorvel/menubar");
inline const QString kSetAlertDot = QStringLiteral("setAlertDot");
inline const QString kActiveArgument = QStringLiteral("active");

// The host's quick look at a file. Calls run both ways: the application asks for a preview (previewFile with the
// path argument and the notice shown when the file has no preview, in the interface's language; togglePreview,
// closePreview) and the host tells it when its preview window has closed.
inline const QString kQuickLook = QStringLiteral("com.quorvel/quicklook");
inline const QString kPreviewFile = QStringLiteral("previewFile");
inline const QString kNoticeArgument = QStringLiteral("notice");
inline const QString kTogglePreview = QStringLiteral("togglePreview");
inline const QString kClosePreview = QStringLiteral("closePreview");
inline const QString kPreviewClosed = QStringLiteral("previewClosed");

// The panel's window: hiding it, dragging it, resizing it, and its visibility reported to the application.
inline const QString kHidePopover = QStringLiteral("com.quorvel/hidePopover");
inline const QString kHidePopoverMethod = QStringLiteral("hidePopover");
inline const QString kWindowDrag = QStringLiteral("com.quorvel/windowDrag");
inline const QString kStartDrag = QStringLiteral("startDrag");
inline const QString kResize = QStringLiteral("com.quorvel/resize");
inline const QString kResizePopoverToTimerHeight = QStringLiteral("resizePopoverToTimerHeight");
inline const QString kResetPopoverSize = QStringLiteral("resetPopoverSize");
inline const QString kWindowVisibility = QStringLiteral("com.quorvel/windowVisibility");
inline const QString kSetVisible = QStringLiteral("setVisible");

// The floating buttons' visibility, toggled from the host.
inline const QString kButtonVisibility = QStringLiteral("com.quorvel/buttonVisibility");
inline const QString kUpdateButtonVisibility = QStringLiteral("updateButtonVisibility");

// Folders: secured access, bookmarks and write checks.
inline const QString kFinder = QStringLiteral("com.quorvel/finder");
inline const QString kAccessSecuredDirectory = QStringLiteral("accessSecuredDirectory");
inline const QString kCreateBookmark = QStringLiteral("createBookmark");
inline const QString kTestWriteAccess = QStringLiteral("testWriteAccess");
inline const QString kPathArgument = QStringLiteral("path");
inline const QString kPreferVolumesArgument = QStringLiteral("preferVolumes");

inline const QString kReminders = QStringLiteral("com.quorvel/reminders");
inline const QString kRemoveReminder = QStringLiteral("removeReminder");
inline const QString kOrderIdArgument = QStringLiteral("orderId");

// Bringing forward the window of a program the application started (Adobe Bridge showing a folder): the process id
// that starting it gave.
inline const QString kWindowFocus = QStringLiteral("com.quorvel/windowFocus");
inline const QString kFocusBridgeWindow = QStringLiteral("focusBridgeWindow");
inline const QString kPidArgument = QStringLiteral("pid");

// The application in front, the applications with windows and their icons. An application is known by the full path
// of its program (its bundle id).
inline const QString kActiveApp = QStringLiteral("com.example.quorvel/active_app");
inline const QString kGetActiveAppInfo = QStringLiteral("getActiveAppInfo");
inline const QString kGetActiveAppName = QStringLiteral("getActiveAppName");
inline const QString kGetRunningApps = QStringLiteral("getRunningApps");
inline const QString kGetAppIcon = QStringLiteral("getAppIcon");
inline const QString kAppNameKey = QStringLiteral("name");
inline const QString kBundleIdKey = QStringLiteral("bundleId");
inline const QString kAppIconKey = QStringLiteral("icon");
// In the answer about the application in front: true when the host keeps that answer until the desktop puts
// another window in front, and then tells the application's end of the channel with kActiveAppChanged.
inline const QString kKeptUntilChangeKey = QStringLiteral("keptUntilChange");
inline const QString kActiveAppChanged = QStringLiteral("activeAppChanged");

// The region capture: the user drags a region of the screens; the answer is a map of its width, its height and its
// pixels as a PNG file, or null when nothing was captured.
inline const QString kScreenshot = QStringLiteral("com.quorvel/screenshot");
inline const QString kCapture = QStringLiteral("capture");
inline const QString kModeArgument = QStringLiteral("mode");
inline const QString kIncludeCursorArgument = QStringLiteral("includeCursor");
inline const QString kDisplayIdArgument = QStringLiteral("displayId");
inline const QString kRegionMode = QStringLiteral("region");
inline const QString kWidthAnswer = QStringLiteral("width");
inline const QString kHeightAnswer = QStringLiteral("height");
inline const QString kBytesAnswer = QStringLiteral("bytes");

// The screen eyedropper: one sampling session per start, answered "#RRGGBB" at a left click or null when cancelled;
// the errors of a second start and of a host without its window.
inline const QString kEyedropper = QStringLiteral("eyedropper");
inline const QString kStartEyedropper = QStringLiteral("start");
inline const QString kEyedropperActiveError = QStringLiteral("already_active");
inline const QString kEyedropperNoWindowError = QStringLiteral("no_window");

// The system's colour dialog, answered as {"red", "green", "blue"} or null when cancelled.
inline const QString kColorPicker = QStringLiteral("com.quorvel/colorPicker");
inline const QString kPickScreenColor = QStringLiteral("pickScreenColor");
inline const QString kRedAnswer = QStringLiteral("red");
inline const QString kGreenAnswer = QStringLiteral("green");
inline const QString kBlueAnswer = QStringLiteral("blue");

} // namespace quorvel::engine::channel_names
