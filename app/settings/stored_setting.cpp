#include "app/settings/stored_setting.h"

#include "app/core/detached_task.h"
#include "app/data/db/settings_store.h"

#include <QDebug>

namespace quorvel::app::stored_setting {

const QString kOn = QStringLiteral("true");
const QString kOff = QStringLiteral("false");

void store(SettingsStore &settings, const QString &key, const QString &value, const char *what)
{
    runDetached([](SettingsStore &store, QString stored, QString text, const char *name) -> QCoro::Task<> {
        try {
            co_await store.insertOrUpdateSetting(stored, text);
        } catch (const std::exception &error) {
            qWarning().nospace() << "[OptionsScreen] Could not store " << name << ": " << error.what();
        }
    }(settings, key, value, what));
}

} // namespace quorvel::app::stored_setting
