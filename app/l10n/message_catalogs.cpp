#include "app/l10n/message_catalogs.h"

#include "app/l10n/locale_names.h"

namespace quorvel::app {

namespace {

const QString kUnsetDefaultLocale = QStringLiteral("en_US");

} // namespace

MessageCatalogs &MessageCatalogs::instance()
{
    static MessageCatalogs catalogs;
    return catalogs;
}

QString MessageCatalogs::defaultLocale()
{
    if (!m_defaultLocale)
        m_defaultLocale = kUnsetDefaultLocale;
    return *m_defaultLocale;
}

void MessageCatalogs::setDefaultLocale(const QString &localeName)
{
    m_defaultLocale = localeName;
}

void MessageCatalogs::install(const QString &localeName, std::shared_ptr<const MessageLookup> catalog)
{
    m_installed.insert(localeName, catalog);
    m_installed.insert(LocaleNames::canonicalized(localeName), catalog);
    // A locale that found no catalog before may be served now.
    m_cachedLocale.reset();
    m_cachedCatalog.reset();
}

bool MessageCatalogs::isInstalled(const QString &localeName) const
{
    return m_installed.contains(localeName);
}

QString MessageCatalogs::text(const QString &key, const QString &english)
{
    const MessageLookup *catalog = servingCatalog();
    const MessageLookup::Message *message = catalog ? catalog->message(key) : nullptr;
    return message && !message->isFunction ? message->text : english;
}

QString MessageCatalogs::message(const QString &key, const QString &english, const QStringList &arguments)
{
    const MessageLookup::Message *found = function(key, int(arguments.size()));
    return found ? found->apply(arguments, defaultLocale()) : english;
}

QString MessageCatalogs::plural(const QString &key, qint64 count, const PluralForms &english)
{
    const QStringList arguments{QString::number(count)};
    if (const MessageLookup::Message *found = function(key, 1))
        return found->apply(arguments, defaultLocale());
    return MessageFormat::format(MessageFormat::pluralForm(english, count, defaultLocale()), arguments);
}

void MessageCatalogs::resetForTests()
{
    m_installed.clear();
    m_defaultLocale.reset();
    m_cachedLocale.reset();
    m_cachedCatalog.reset();
}

const MessageLookup::Message *MessageCatalogs::function(const QString &key, int argumentCount)
{
    const MessageLookup *catalog = servingCatalog();
    const MessageLookup::Message *message = catalog ? catalog->message(key) : nullptr;
    return message && message->isFunction && message->argumentCount == argumentCount ? message : nullptr;
}

const MessageLookup *MessageCatalogs::servingCatalog()
{
    const QString locale = defaultLocale();
    if (m_cachedLocale != locale) {
        const auto served = LocaleNames::verified(locale, [this](const QString &name) { return isInstalled(name); });
        m_cachedCatalog = served ? m_installed.value(*served) : nullptr;
        m_cachedLocale = locale;
    }
    return m_cachedCatalog.get();
}

} // namespace quorvel::app
