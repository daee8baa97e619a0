#pragma once

#include "app/l10n/plural_rules.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

namespace quorvel::app {

// The forms of a plural message by category; "other" is always among them.
using PluralForms = QMap<PluralCategory, QString>;

// Message templates: texts in which {0}, {1}, {2} stand for the first, second and third argument.
class MessageFormat {
public:
    // The template with every placeholder replaced by its argument, in one pass: an argument's text is never read
    // for placeholders itself. A placeholder without an argument stays as it is.
    static QString format(QStringView pattern, const QStringList &arguments);

    // The argument indexes of the placeholders, in the order in which they appear.
    static QList<int> placeholders(QStringView pattern);

    // The form that a count takes in a locale: "one" for exactly 1 whenever the forms have it; otherwise the form of
    // the locale's plural category, or "other" when the forms lack that category.
    static QString pluralForm(const PluralForms &forms, qint64 count, const QString &localeName);
};

} // namespace quorvel::app
