#include "app/l10n/catalog_registry.h"

#include "app/l10n/language_codes.h"
#include "app/l10n/locale_names.h"
#include "app/l10n/message_catalogs.h"
#include "app/l10n/qt_translations.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QLocale>

namespace quorvel::app {

namespace {

const QString kBuiltInCatalogFolder = QStringLiteral(":/l10n/catalogs");
const QString kCatalogSuffix = QStringLiteral(".json");

struct RegistryState {
    QString folderOverride;
    // Every catalog read so far, by name; nullptr for a name whose catalog could not be read.
    QHash<QString, std::shared_ptr<const MessageLookup>> made;
};

RegistryState &state()
{
    static RegistryState registry;
    return registry;
}

std::shared_ptr<const MessageLookup> readCatalog(const QString &name)
{
    QFile file(CatalogRegistry::catalogFolder() + u'/' + name + kCatalogSuffix);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[CatalogRegistry] no catalog" << file.fileName() << file.errorString();
        return nullptr;
    }
    QStringList problems;
    auto catalog = MessageLookup::fromJson(name, file.readAll(), &problems);
    for (const QString &problem : std::as_const(problems))
        qWarning().noquote() << "[CatalogRegistry]" << file.fileName() << problem;
    return catalog;
}

} // namespace

const QStringList &CatalogRegistry::catalogNames()
{
    static const QStringList names{language_codes::kGerman, language_codes::kEnglish, language_codes::kSpanish,
                                   language_codes::kFrench, language_codes::kPolish};
    return names;
}

std::shared_ptr<const MessageLookup> CatalogRegistry::findExact(const QString &localeName)
{
    if (!catalogNames().contains(localeName))
        return nullptr;
    auto &made = state().made;
    const auto it = made.constFind(localeName);
    if (it != made.constEnd())
        return it.value();
    auto catalog = readCatalog(localeName);
    made.insert(localeName, catalog);
    return catalog;
}

bool CatalogRegistry::messagesExistFor(const QString &localeName)
{
    return findExact(localeName) != nullptr;
}

std::shared_ptr<const MessageLookup> CatalogRegistry::findGeneratedMessagesFor(const QString &localeName)
{
    const auto served = LocaleNames::verified(localeName, &CatalogRegistry::messagesExistFor);
    return served ? findExact(*served) : nullptr;
}

bool CatalogRegistry::initializeMessages(const QString &localeName)
{
    const auto found =
        LocaleNames::verified(localeName, [](const QString &name) { return catalogNames().contains(name); });
    if (!found)
        return false;
    MessageCatalogs &lookup = MessageCatalogs::instance();
    if (!lookup.isInstalled(*found)) {
        if (auto catalog = findGeneratedMessagesFor(LocaleNames::canonicalized(*found)))
            lookup.install(*found, std::move(catalog));
    }
    return true;
}

QString CatalogRegistry::loadLocale(const QString &tag)
{
    const QString name = LocaleNames::canonicalized(LocaleNames::nameOf(tag));
    initializeMessages(name);
    MessageCatalogs::instance().setDefaultLocale(name);
    QLocale::setDefault(QLocale(name));
    QtTranslations::load(name);
    return name;
}

QString CatalogRegistry::catalogFolder()
{
    const QString &folder = state().folderOverride;
    return folder.isEmpty() ? kBuiltInCatalogFolder : folder;
}

void CatalogRegistry::setCatalogFolderForTests(const QString &folder)
{
    state().folderOverride = folder;
    state().made.clear();
}

} // namespace quorvel::app
