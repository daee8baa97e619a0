#pragma once

#include <QString>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// The language the interface is shown in: the one the user chose, kept as a language code in the preference
// selected_language.
class InterfaceLanguage {
public:
    // The stored language code when it is a non-empty text; English ("en") otherwise, whatever the operating
    // system's language.
    static QString fromPreferences(const engine::Preferences &preferences);
};

} // namespace quorvel::app
