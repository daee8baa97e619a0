#pragma once

#include "app/platform/running_app_info.h"
#include "engine/channels/binary_messenger.h"

#include <QList>
#include <QMap>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// Asks the host which application is in front, which applications have windows and what their icons look like.
// Without a host, or when the host reports an error, it answers nothing (no application, an empty list, no icon);
// an answer of a shape the host never gives reaches the caller as an exception. Icons are kept for the life of the
// process, so each is fetched from the host at most once.
class ActiveAppHelper {
public:
    // "name" and, when known, "bundleId" of the application in front.
    using AppInfo = QMap<QString, QString>;

    // The application in front, and whether the host keeps that answer until it tells the application of another
    // window in front (ActiveAppWatch follows those changes).
    struct ActiveApp {
        AppInfo info;
        bool keptUntilChange = false;
    };

    // The application in front, or nothing when the host gives none or no name for it.
    static QCoro::Task<std::optional<AppInfo>>
    getActiveAppInfo(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
    // The same with whether the answer stands until the host tells of a change.
    static QCoro::Task<std::optional<ActiveApp>>
    getActiveApp(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
    // The name of the application in front; "Unknown" when the host reports an error. Throws without a host.
    static QCoro::Task<QString>
    getActiveAppName(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
    // The applications with windows in the host's order; those without a name or a bundle id are left out, but
    // their icons are kept.
    static QCoro::Task<QList<RunningAppInfo>>
    getRunningApps(engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());
    // The icon of the application with this bundle id (or name), from the cache or else from the host.
    static QCoro::Task<std::optional<QByteArray>>
    getAppIconCached(QString bundleId, engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

    // Empties the icon cache, so each test starts without icons.
    static void clearIconCacheForTests();
};

} // namespace quorvel::app
