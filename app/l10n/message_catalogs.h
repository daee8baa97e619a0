#pragma once

#include "app/l10n/message_format.h"
#include "app/l10n/message_lookup.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace quorvel::app {

// The message lookup of the process: the installed catalogs, the default locale that every message is asked for in,
// and the catalog that served the last lookup. Installed catalogs are never removed. Use from the UI thread only.
class MessageCatalogs {
public:
    static MessageCatalogs &instance();

    // The default locale name; reading it while it is unset sets it to "en_US".
    QString defaultLocale();
    void setDefaultLocale(const QString &localeName);

    // Enters a catalog under a locale name and under that name's canonical form.
    void install(const QString &localeName, std::shared_ptr<const MessageLookup> catalog);
    bool isInstalled(const QString &localeName) const;

    // A fixed text of the catalog that serves the default locale; english when no catalog serves it, or it has no
    // fixed text for the key.
    QString text(const QString &key, const QString &english);
    // A message with arguments: the serving catalog's function for the key applied to the arguments; english (the
    // English template with the arguments already in it) when there is no such function of as many arguments.
    QString message(const QString &key, const QString &english, const QStringList &arguments);
    // A plural message: as message(), with the count as its one argument; the English forms are picked by the
    // plural rule of the default locale.
    QString plural(const QString &key, qint64 count, const PluralForms &english);

    // Test hook: no catalog installed, no default locale, nothing cached.
    void resetForTests();

private:
    MessageCatalogs() = default;
    // The function of the serving catalog for a key with that many arguments; nullptr when there is none.
    const MessageLookup::Message *function(const QString &key, int argumentCount);
    const MessageLookup *servingCatalog();

    QHash<QString, std::shared_ptr<const MessageLookup>> m_installed;
    std::optional<QString> m_defaultLocale;
    std::optional<QString> m_cachedLocale;
    std::shared_ptr<const MessageLookup> m_cachedCatalog;
};

} // namespace quorvel::app
