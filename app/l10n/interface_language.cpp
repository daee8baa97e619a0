#include "app/l10n/interface_language.h"

#include "app/data/db/preference_keys.h"
#include "app/l10n/language_codes.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {

QString InterfaceLanguage::fromPreferences(const engine::Preferences &preferences)
{
    const std::optional<QString> stored = preferences.getString(preference_keys::kSelectedLanguage);
    return stored && !stored->isEmpty() ? *stored : language_codes::kEnglish;
}

} // namespace quorvel::app
