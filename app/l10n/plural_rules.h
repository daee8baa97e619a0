#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app {

// The plural categories of CLDR.
enum class PluralCategory { Zero, One, Two, Few, Many, Other };

// The plural category of a whole number in a language, by the rules of the languages the program has catalogs for.
class PluralRules {
public:
    // Polish: one for 1; few when the last digit is 2, 3 or 4 and the last two digits are not 12, 13 or 14; many for
    // every other number. French: one for 0 and 1. English, German, Spanish and every other language: one for 1.
    // Anything that is not one, few or many is other. The language is the leading part of a locale name ("pl_PL").
    static PluralCategory categoryOf(const QString &localeName, qint64 count);

    // "zero", "one", "two", "few", "many", "other" as they appear in the catalogs.
    static std::optional<PluralCategory> categoryNamed(QStringView name);
};

} // namespace quorvel::app
