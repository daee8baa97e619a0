#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace quorvel::app {

// The configurator's own texts: it runs before a language is chosen and before the message catalogs load, so it
// carries one fixed map per language.
class ConfiguratorTexts {
public:
    // The 58 keys, in the table's order.
    static const QStringList &keys();
    // The map of a language code: "pl", "es", "de", "fr"; English for "en" and for every other code.
    static const QHash<QString, QString> &forLanguage(const QString &code);
    // One text of a language's map (the English text when the key is missing: never the empty text for a known key).
    static QString text(const QString &code, const QString &key);
};

} // namespace quorvel::app
