#pragma once

#include "engine/channels/method_call.h"
#include "host/os/desktop_apps.h"

#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

// "com.example.quorvel/active_app": the application in front, the applications with windows, and their icons. An
// application is known by its program's full path (the bundle id), or by its windows' class where its program cannot
// be found. Every answer is read from the desktop when it is asked for, except that the application in front is found
// once for each window the desktop puts in front and kept until it tells of the next one (so sampling it each second
// costs the desktop nothing); no call fails. An answer kept that way says so ("keptUntilChange"), and each window put
// in front is told to the application's end of the channel ("activeAppChanged"), so the application may keep the
// answer as long.
class ActiveAppChannel {
public:
    // The name of an application that cannot be told; the application skips it when it samples.
    static inline const QString kUnknown = QStringLiteral("Unknown");

    ActiveAppChannel(engine::BinaryMessenger &messenger, DesktopApps &apps);
    ~ActiveAppChannel();

    // The window in front: "name" (never empty), when its program is known "bundleId", and "keptUntilChange" when
    // this answer stands until the desktop tells of another window in front.
    QVariantMap activeAppInfo();
    // Whether the desktop tells of each new window in front, so that activeAppInfo() asks it only after a change.
    bool followsDesktopChanges() const { return m_followsChanges; }
    // One map per program with a shown, titled window, topmost first: "name", "bundleId" and, when one could be
    // made, "icon" (PNG bytes).
    QVariantList runningApps();
    // The icon of the program or file that the arguments' "bundleId" names, as PNG bytes; null for anything else.
    QVariant appIcon(const QVariant &arguments);

    // What the desktop calls the program at the path, else its file name; empty for an empty path.
    QString appNameForPath(const QString &path);
    // The program's name: by its path as above, else the class its window names; empty when neither is known.
    QString programName(const DesktopApps::Window &window);

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    void activeWindowChanged();

    DesktopApps &m_apps;
    std::unique_ptr<engine::MethodChannel> m_channel;
    bool m_followsChanges = false;
    // The answer about the window in front, until the desktop tells of a change.
    std::optional<QVariantMap> m_activeInfo;
};

} // namespace quorvel::host
