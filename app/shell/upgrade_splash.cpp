#include "app/shell/upgrade_splash.h"

#include "app/core/detached_task.h"
#include "app/data/db/schema_upgrade_progress.h"
#include "app/l10n/interface_language.h"
#include "app/l10n/s.h"
#include "app/platform/native_splash.h"
#include "engine/prefs/preferences.h"

#include <algorithm>

namespace quorvel::app {

UpgradeSplash::UpgradeSplash(SchemaUpgradeProgress &progress, engine::BinaryMessenger &messenger, QObject *parent)
    : QObject(parent), m_messenger(messenger)
{
    connect(&progress, &SchemaUpgradeProgress::advanced, this, &UpgradeSplash::show);
    if (const std::optional<SchemaUpgradeProgress::Steps> running = progress.running())
        show(running->done, running->total);
}

int UpgradeSplash::stepShown(int done, int total)
{
    return std::clamp(done + 1, 1, std::max(total, 1));
}

void UpgradeSplash::show(int done, int total)
{
    // Nothing of the program is built yet: the texts come in the chosen language all the same.
    if (!m_textsLoaded) {
        S::load(InterfaceLanguage::fromPreferences(engine::Preferences::instance()));
        m_textsLoaded = true;
    }
    const S texts = S::current();
    runDetached(showNativeSplashProgress(m_messenger, texts.startup_upgrade_title(),
                                         texts.startup_upgrade_step(stepShown(done, total), total), done, total));
}

} // namespace quorvel::app
