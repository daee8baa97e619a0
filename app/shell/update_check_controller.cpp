#include "app/shell/update_check_controller.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/platform/update_checker.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "engine/prefs/preferences.h"
#include "engine/time/timer_source.h"

#include <QDebug>
#include <QDesktopServices>
#include <QWidget>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {
void log(const QString &line)
{
    qInfo().noquote() << QStringLiteral("[UpdateChecker] ") + line;
}

std::unique_ptr<UpdateChecker> configuredChecker()
{
    return std::make_unique<UpdateChecker>(UpdateChecker::configuredServer(), engine::Preferences::instance(),
                                           UpdateChecker::installedVersion());
}

void openInBrowser(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
} // namespace

UpdateCheckController::UpdateCheckController(QWidget *root, CheckerFactory checkerFactory, UrlOpener openUrl)
    : QObject(root), m_root(root),
      m_checkerFactory(checkerFactory ? std::move(checkerFactory) : CheckerFactory(configuredChecker)),
      m_openUrl(openUrl ? std::move(openUrl) : UrlOpener(openInBrowser))
{
}

UpdateCheckController::~UpdateCheckController() = default;

void UpdateCheckController::start()
{
    runDetached(checkForUpdates());
    startUpdateTimer();
}

void UpdateCheckController::startUpdateTimer()
{
    m_timer.reset();
    m_timer = engine::TimerSource::instance().startPeriodic(kInterval, [this] { periodicCheck(); });
}

void UpdateCheckController::periodicCheck()
{
    if (m_updateDialogOpen)
        return;
    log(QStringLiteral("Triggered periodic check"));
    runDetached(checkForUpdates());
}

std::shared_ptr<UpdateChecker> UpdateCheckController::ensureChecker()
{
    if (!m_checker)
        m_checker = m_checkerFactory();
    return m_checker;
}

QFuture<bool> UpdateCheckController::confirmHideUpdate(QWidget *context, const UpdateInfo &info)
{
    const S s = S::current();
    return askForConfirmation(context, QStringLiteral("hideUpdateDialog"), s.update_dialog_never_confirm_title(),
                              s.update_dialog_never_confirm_message(info.version),
                              s.update_dialog_never_confirm_cancel(), s.update_dialog_never_confirm_confirm(), false);
}

QFuture<UpdateChoice> UpdateCheckController::openUpdateDialog(const UpdateInfo &info)
{
    QPointer<UpdateCheckController> self(this);
    QPointer<QWidget> root = m_root;
    return showUpdateDialog(m_root, info, [self, root, info] {
        if (!self || !root)
            return QtFuture::makeReadyFuture(false);
        return self->confirmHideUpdate(root, info);
    });
}

// The checker is held by a shared pointer of its own across the wait, so a controller that goes meanwhile does not
// take the checker from under its own request.
QCoro::Task<> UpdateCheckController::checkForUpdates()
{
    if (m_updateDialogOpen)
        co_return;
    QPointer<UpdateCheckController> self(this);
    try {
        log(QStringLiteral("Checking for updates..."));
        const std::shared_ptr<UpdateChecker> checker = ensureChecker();
        const std::optional<UpdateInfo> update = co_await checker->fetchUpdateIfNeeded();
        if (!self)
            co_return;
        if (!update) {
            log(QStringLiteral("No update available"));
            co_return;
        }
        // A root that has gone is no place for the dialog; nor is one whose window was never made. A window the
        // host merely hides keeps its dialog for when it shows again.
        if (!m_root) {
            log(QStringLiteral("Dialog context not mounted"));
            co_return;
        }
        if (!m_root->window()->windowHandle()) {
            log(QStringLiteral("Dialog context not ready"));
            co_return;
        }
        m_updateDialogOpen = true;
        const UpdateChoice choice = co_await openUpdateDialog(*update);
        if (self)
            apply(*checker, choice, *update);
    } catch (const std::exception &error) {
        log(QStringLiteral("Error during check: ") + QString::fromUtf8(error.what()));
    }
    if (self)
        m_updateDialogOpen = false;
}

void UpdateCheckController::apply(UpdateChecker &checker, UpdateChoice choice, const UpdateInfo &info)
{
    switch (choice) {
    case UpdateChoice::later:
        log(QStringLiteral("Later pressed for ") + info.version);
        break;
    case UpdateChoice::neverRemind:
        checker.markVersionAsSeen(info.version);
        break;
    case UpdateChoice::download:
        log(QStringLiteral("Download pressed for ") + info.version);
        checker.markVersionAsSeen(info.version);
        openDownload(info.downloadUrl);
        break;
    }
}

void UpdateCheckController::openDownload(const QUrl &url)
{
    if (!UpdateChecker::isOpenableDownload(url)) {
        qWarning().noquote() << "[UpdateChecker] Not opening a download address that is not https:" << url.toString();
        return;
    }
    m_openUrl(url);
}

} // namespace quorvel::app
