#pragma once

#include <QString>

// The method channels the host serves or calls, and their method names.
namespace quorvel::host::channel_names {

inline const QString kApp = QStringLiteral("com.quorvel/app");
inline const QString kIsConfigurator = QStringLiteral("isConfigurator");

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
