#pragma once

#include <QString>

// Keys of the user's preference store (engine::Preferences).
namespace quorvel::app::preference_keys {

// Text: the id of the chosen date display format (DateFormatOption); absent means dmyDots.
inline const QString kPreferredDateFormat = QStringLiteral("preferred_date_format");

} // namespace quorvel::app::preference_keys
