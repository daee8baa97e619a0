#pragma once

#include "app/l10n/message_lookup.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace quorvel::app {

// The catalogs built into the program, one per language, and their installation into the message lookup. A catalog
// is read at its first use and kept for the life of the process. Use from the UI thread only.
class CatalogRegistry {
public:
    // The names of the catalogs, in this order: "de", "en", "es", "fr", "pl".
    static const QStringList &catalogNames();

    // The catalog whose name equals localeName exactly; nullptr for any other name, and for a catalog that cannot
    // be read.
    static std::shared_ptr<const MessageLookup> findExact(const QString &localeName);
    static bool messagesExistFor(const QString &localeName);
    // The catalog that serves a locale name (the name, its canonical form or its language part); nullptr when none
    // does.
    static std::shared_ptr<const MessageLookup> findGeneratedMessagesFor(const QString &localeName);

    // Installs the catalog that serves a locale name, under the catalog's name and its canonical form, unless it is
    // installed already. False when no catalog name serves the locale name; nothing is installed then.
    static bool initializeMessages(const QString &localeName);

    // Loads a locale given as a tag ("pl", "pl_PL", "de-AT"): installs the catalog that serves it and makes its
    // canonical name the default locale of every message, of date and number formatting and of Qt's own dialogs.
    // Gives that name.
    static QString loadLocale(const QString &tag);

    // The folder the catalogs are read from (":/l10n/catalogs", built into the program).
    static QString catalogFolder();
    // Test hook: reads the catalogs from another folder (an empty path goes back to the built-in ones) and forgets
    // every catalog read so far.
    static void setCatalogFolderForTests(const QString &folder);
};

} // namespace quorvel::app
