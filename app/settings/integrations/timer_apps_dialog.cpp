#include "app/settings/integrations/timer_apps_dialog.h"

#include "app/l10n/s.h"
#include "app/settings/integrations/integration_settings.h"
#include "app/stats/advanced/tracked_apps_dialog.h"

#include <QPointer>

namespace quorvel::app {

TrackedAppsDialog *TimerAppsDialog::showFor(QWidget *context, IntegrationSettings &settings,
                                            engine::BinaryMessenger &messenger)
{
    QPointer<IntegrationSettings> owner(&settings);
    TrackedAppsDialog::Page page;
    page.title = S::current().optionsadd_apps_clock();
    page.entries = [owner] { return owner ? owner->trackedApps() : QStringList(); };
    page.change = [owner](QStringList entries) -> QCoro::Task<> {
        if (!owner)
            co_return;
        co_await owner->setTrackedApps(entries);
    };
    page.isTracked = [owner](const QStringList &, const RunningAppInfo &app) {
        return owner && owner->isAppTracked(app.name);
    };
    page.entryFor = [](const RunningAppInfo &app) { return app.name; };
    return TrackedAppsDialog::showFor(context, std::move(page), messenger);
}

} // namespace quorvel::app
