#include "app/l10n/locale_names.h"

#include <QStringList>

namespace quorvel::app {

namespace {

bool isSeparator(QChar c)
{
    return c == u'-' || c == u'_';
}

// Where the language part of a name ends: a separator that is the third or fourth character; -1 without one.
qsizetype languageEnd(const QString &name)
{
    if (name.size() > 2 && isSeparator(name.at(2)))
        return 2;
    if (name.size() > 3 && isSeparator(name.at(3)))
        return 3;
    return -1;
}

bool allLetters(const QString &part)
{
    for (QChar c : part) {
        if (!c.isLetter())
            return false;
    }
    return true;
}

bool allDigits(const QString &part)
{
    for (QChar c : part) {
        if (!c.isDigit())
            return false;
    }
    return true;
}

QStringList partsOf(const QString &tag)
{
    QString normal = tag;
    normal.replace(u'-', u'_');
    return normal.split(u'_', Qt::SkipEmptyParts);
}

} // namespace

QString LocaleNames::nameOf(const QString &tag)
{
    const QStringList parts = partsOf(tag);
    if (parts.isEmpty())
        return QString();
    const QString language = parts.first().toLower();
    QString script;
    QString country;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QString &part = parts.at(i);
        if (script.isEmpty() && country.isEmpty() && part.size() == 4 && allLetters(part))
            script = part.left(1).toUpper() + part.mid(1).toLower();
        else if (country.isEmpty() && ((part.size() == 2 && allLetters(part)) || (part.size() == 3 && allDigits(part))))
            country = part.toUpper();
    }
    if (country.isEmpty())
        return language;
    QStringList joined{language};
    if (!script.isEmpty())
        joined.append(script);
    joined.append(country);
    return joined.join(u'_');
}

QString LocaleNames::canonicalized(const QString &name)
{
    if (name == u"C")
        return QStringLiteral("en_ISO");
    if (name.size() <= 4)
        return name;
    const qsizetype end = languageEnd(name);
    if (end < 0)
        return name;
    QString rest = name.mid(end + 1);
    if (rest.size() < 4)
        rest = rest.toUpper();
    return name.left(end) + u'_' + rest;
}

QString LocaleNames::shortLocale(const QString &name)
{
    const qsizetype end = languageEnd(name);
    if (end >= 0)
        return name.left(end).toLower();
    if (name.size() == 2 || name.size() == 3)
        return name.toLower();
    return name;
}

std::optional<QString> LocaleNames::verified(const QString &name,
                                             const std::function<bool(const QString &)> &hasCatalog)
{
    for (const QString &candidate : {name, canonicalized(name), shortLocale(name)}) {
        if (hasCatalog(candidate))
            return candidate;
    }
    return std::nullopt;
}

QString LocaleNames::languageOf(const QString &tag)
{
    const QStringList parts = partsOf(tag);
    return parts.isEmpty() ? QString() : parts.first().toLower();
}

} // namespace quorvel::app
