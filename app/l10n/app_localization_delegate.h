#pragma once

#include "app/l10n/s.h"

#include <QString>
#include <QStringList>

namespace quorvel::app {

// What the root of the interface asks about languages: which it supports and how a language's texts are loaded.
class AppLocalizationDelegate {
public:
    // The supported locales, language codes only, in this order: "en", "de", "es", "fr", "pl".
    static const QStringList &supportedLocales();

    // True when the locale's language code ("pl" of "pl_PL") is that of a supported locale; script and country
    // do not count.
    static bool isSupported(const QString &locale);
    // S::load of the locale.
    static S load(const QString &locale) { return S::load(locale); }
    // A new delegate never causes a reload; a change of locale does.
    static bool shouldReload() { return false; }
};

} // namespace quorvel::app
