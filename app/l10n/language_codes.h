#pragma once

#include <QString>

// The interface languages the program has texts for, by language code.
namespace quorvel::app::language_codes {

inline const QString kEnglish = QStringLiteral("en");
inline const QString kGerman = QStringLiteral("de");
inline const QString kSpanish = QStringLiteral("es");
inline const QString kFrench = QStringLiteral("fr");
inline const QString kPolish = QStringLiteral("pl");

} // namespace quorvel::app::language_codes
