#include "app/l10n/plural_rules.h"

#include "app/l10n/language_codes.h"
#include "app/l10n/locale_names.h"

namespace quorvel::app {

PluralCategory PluralRules::categoryOf(const QString &localeName, qint64 count)
{
    const QString language = LocaleNames::shortLocale(localeName);
    const quint64 n = count < 0 ? 0 - quint64(count) : quint64(count);
    if (language == language_codes::kPolish) {
        if (n == 1)
            return PluralCategory::One;
        const quint64 lastDigit = n % 10;
        const quint64 lastTwo = n % 100;
        if (lastDigit >= 2 && lastDigit <= 4 && (lastTwo < 12 || lastTwo > 14))
            return PluralCategory::Few;
        return PluralCategory::Many;
    }
    if (language == language_codes::kFrench)
        return n <= 1 ? PluralCategory::One : PluralCategory::Other;
    return n == 1 ? PluralCategory::One : PluralCategory::Other;
}

std::optional<PluralCategory> PluralRules::categoryNamed(QStringView name)
{
    if (name == u"zero")
        return PluralCategory::Zero;
    if (name == u"one")
        return PluralCategory::One;
    if (name == u"two")
        return PluralCategory::Two;
    if (name == u"few")
        return PluralCategory::Few;
    if (name == u"many")
        return PluralCategory::Many;
    if (name == u"other")
        return PluralCategory::Other;
    return std::nullopt;
}

} // namespace quorvel::app
