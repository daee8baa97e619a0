#pragma once

#include "app/platform/update_info.h"
#include "app/shell/update_dialog.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace quorvel::engine {
class PeriodicTimer;
}

namespace quorvel::app {

class UpdateChecker;

// The root's update check: once after the first frame and then every twelve hours (on engine::TimerSource), it asks
// the UpdateChecker for a newer build and, when there is one, shows the update dialog over the root. Later stores
// nothing; Don't remind me (once confirmed) and Download remember the version; Download also opens the download
// address in the browser, but only an https one. No failure reaches the user. One update dialog at a time: a check
// that starts while it is open does nothing.
class UpdateCheckController : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kInterval = std::chrono::hours(12);

    // Makes the checker on first use; by default over the build's update server and the user's preferences.
    using CheckerFactory = std::function<std::unique_ptr<UpdateChecker>()>;
    // Opens an address in the browser; by default QDesktopServices.
    using UrlOpener = std::function<void(const QUrl &)>;

    explicit UpdateCheckController(QWidget *root, CheckerFactory checkerFactory = {}, UrlOpener openUrl = {});
    ~UpdateCheckController() override;

    // The first check and the twelve-hour rhythm.
    void start();
    QCoro::Task<> checkForUpdates();
    // (Re)starts the twelve-hour rhythm; destroying the controller stops it.
    void startUpdateTimer();
    // "Hide this version?" over `context`: true when the user confirms.
    QFuture<bool> confirmHideUpdate(QWidget *context, const UpdateInfo &info);

    bool isUpdateDialogOpen() const { return m_updateDialogOpen; }
    bool isTimerRunning() const { return bool(m_timer); }
    // Null until the first check.
    UpdateChecker *checker() const { return m_checker.get(); }

private:
    std::shared_ptr<UpdateChecker> ensureChecker();
    QFuture<UpdateChoice> openUpdateDialog(const UpdateInfo &info);
    void apply(UpdateChecker &checker, UpdateChoice choice, const UpdateInfo &info);
    void openDownload(const QUrl &url);
    void periodicCheck();

    QPointer<QWidget> m_root;
    CheckerFactory m_checkerFactory;
    UrlOpener m_openUrl;
    std::shared_ptr<UpdateChecker> m_checker;
    std::unique_ptr<engine::PeriodicTimer> m_timer;
    bool m_updateDialogOpen = false;
};

} // namespace quorvel::app
