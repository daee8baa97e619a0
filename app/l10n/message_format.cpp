#include "app/l10n/message_format.h"

namespace quorvel::app {

namespace {

// The placeholder "{<one to three digits>}" that starts at from: its argument index and its length; index -1 when
// there is none.
std::pair<int, qsizetype> placeholderAt(QStringView pattern, qsizetype from)
{
    if (pattern.at(from) != u'{')
        return {-1, 0};
    qsizetype end = from + 1;
    while (end < pattern.size() && end - from <= 3 && pattern.at(end).isDigit())
        ++end;
    if (end == from + 1 || end >= pattern.size() || pattern.at(end) != u'}')
        return {-1, 0};
    return {pattern.mid(from + 1, end - from - 1).toInt(), end - from + 1};
}

} // namespace

QString MessageFormat::format(QStringView pattern, const QStringList &arguments)
{
    QString text;
    text.reserve(pattern.size());
    qsizetype i = 0;
    while (i < pattern.size()) {
        const auto [index, length] = placeholderAt(pattern, i);
        if (index >= 0 && index < arguments.size()) {
            text += arguments.at(index);
            i += length;
        } else {
            text += pattern.at(i);
            ++i;
        }
    }
    return text;
}

QList<int> MessageFormat::placeholders(QStringView pattern)
{
    QList<int> indexes;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const auto [index, length] = placeholderAt(pattern, i);
        if (index >= 0) {
            indexes.append(index);
            i += length;
        } else {
            ++i;
        }
    }
    return indexes;
}

QString MessageFormat::pluralForm(const PluralForms &forms, qint64 count, const QString &localeName)
{
    if (count == 1 && forms.contains(PluralCategory::One))
        return forms.value(PluralCategory::One);
    const PluralCategory category = PluralRules::categoryOf(localeName, count);
    return forms.value(category, forms.value(PluralCategory::Other));
}

} // namespace quorvel::app
