#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace quorvel::app {

// Locale names as the message lookup uses them: "pl", "pl_PL", "en_US", "zh_Hant_TW".
class LocaleNames {
public:
    // The name of a locale given as a tag such as "pl", "pl_PL", "de-AT" or "zh-Hant-TW" (language, then an optional
    // script and country, separated by "-" or "_"): the language code alone when the tag has no country, else the
    // parts joined by "_" ("de-at" gives "de_AT").
    static QString nameOf(const QString &tag);

    // "C" gives "en_ISO"; a name of at most four characters stays as it is; otherwise, when a "-" or "_" is the third
    // or fourth character, the part before it, "_", and the part after it, upper-cased when it is shorter than four
    // characters ("en-us" gives "en_US"); any other name stays as it is.
    static QString canonicalized(const QString &name);

    // The language part in lower case: the part before a "-" or "_" that is the third or fourth character ("pl_PL"
    // gives "pl"); a name of two or three characters without one, lower-cased; any other name as it is.
    static QString shortLocale(const QString &name);

    // The first of the name, its canonical form and its language part for which hasCatalog is true; none when
    // hasCatalog is true for none of them.
    static std::optional<QString> verified(const QString &name, const std::function<bool(const QString &)> &hasCatalog);

    // The language code of a tag, lower-cased ("pl" for "PL-pl").
    static QString languageOf(const QString &tag);
};

} // namespace quorvel::app
