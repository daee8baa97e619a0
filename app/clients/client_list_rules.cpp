#include "app/clients/client_list_rules.h"

#include "app/data/db/preference_keys.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/locale_names.h"

#include <QLocale>

#include <algorithm>

namespace quorvel::app {

namespace {
const QString kOrderKey = QStringLiteral("kolejnosc");

int orderKeyOf(const engine::Row &row)
{
    const QVariant key = row.value(kOrderKey);
    return key.isNull() ? ClientListRules::kDefaultOrderKey : key.toInt();
}

engine::Rows ordered(engine::Rows rows)
{
    std::stable_sort(rows.begin(), rows.end(),
                     [](const engine::Row &a, const engine::Row &b) { return orderKeyOf(a) < orderKeyOf(b); });
    std::reverse(rows.begin(), rows.end());
    return rows;
}

bool isHidden(const engine::Row &row)
{
    const QVariant hidden = row.value(client_columns::kIsHidden);
    return !hidden.isNull() && hidden.toInt() == 1;
}
} // namespace

ClientListRules::Split ClientListRules::split(const engine::Rows &rows)
{
    Split split;
    for (const engine::Row &row : rows)
        (isHidden(row) ? split.hidden : split.active).append(row);
    split.active = ordered(split.active);
    split.hidden = ordered(split.hidden);
    return split;
}

bool ClientListRules::switchOn(const engine::Row &row)
{
    const QVariant hidden = row.value(client_columns::kIsHidden);
    return !hidden.isNull() && hidden.toInt() == 0;
}

QString ClientListRules::textOf(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QString() : value.toString();
}

QString ClientListRules::contractKey(qint64 clientId)
{
    return preference_keys::kContractPrefix + QString::number(clientId);
}

bool ClientListRules::isPolish(const QString &localeName)
{
    // QLocale maps old codes to their current ones; a name it does not know keeps its own language part.
    const QString language = LocaleNames::shortLocale(localeName);
    const QLocale locale(language);
    if (locale.language() != QLocale::C && locale.language() != QLocale::AnyLanguage)
        return locale.language() == QLocale::Polish;
    return language == QStringLiteral("pl");
}

int ClientListRules::staggerPosition(bool hidden, int index, int activeCount)
{
    return hidden ? activeCount + 1 + index : index;
}

ClientListRules::Fades ClientListRules::fades(double minimum, double maximum, double offset)
{
    const bool scrollable = maximum > minimum;
    return Fades{scrollable && offset - minimum > kFadeThreshold, scrollable && maximum - offset > kFadeThreshold};
}

} // namespace quorvel::app
