#pragma once

#include <QString>

// Keys of the user's preference store (engine::Preferences).
namespace quorvel::app::preference_keys {

// Text: the id of the chosen date display format (DateFormatOption); absent means dmyDots.
inline const QString kPreferredDateFormat = QStringLiteral("preferred_date_format");

// Text: the language code of the interface ("pl", "en", "de", "es" or "fr"); absent or empty means English.
inline const QString kSelectedLanguage = QStringLiteral("selected_language");

// Bool: the first normal start has passed its guarded start-up block.
inline const QString kHasRunBefore = QStringLiteral("has_run_before");

// Text: the interface's primary colour as eight upper-case hexadecimal digits, alpha first ("FF60827D").
inline const QString kPrimaryColor = QStringLiteral("primaryColor");

} // namespace quorvel::app::preference_keys
