#include "app/l10n/app_localization_delegate.h"

#include "app/l10n/language_codes.h"
#include "app/l10n/locale_names.h"

namespace quorvel::app {

const QStringList &AppLocalizationDelegate::supportedLocales()
{
    static const QStringList locales{language_codes::kEnglish, language_codes::kGerman, language_codes::kSpanish,
                                     language_codes::kFrench, language_codes::kPolish};
    return locales;
}

bool AppLocalizationDelegate::isSupported(const QString &locale)
{
    return supportedLocales().contains(LocaleNames::languageOf(locale));
}

} // namespace quorvel::app
