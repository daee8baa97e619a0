#pragma once

#include <QString>

namespace quorvel::engine {

// The application's own files in the user's home and the marks its first normal start leaves in them. Spelled here
// once: the application names them through its constants (app/data/db/table_names.h, preference_keys.h), and the
// host, which includes nothing of the application, looks for them before its first window.
class ApplicationFiles {
public:
    static inline const QString kPreferencesFileName = QStringLiteral("preferences.ini");
    static inline const QString kDatabaseFileName = QStringLiteral("Quorvel_DB.db");
    // Bool preference: the first normal start has passed its guarded start-up block.
    static inline const QString kHasRunBeforeKey = QStringLiteral("has_run_before");
    // The table of the user's company; its row is written when the set-up's answers are taken over.
    static inline const QString kUserTable = QStringLiteral("user");

    // <config folder>/preferences.ini and <data folder>/Quorvel_DB.db of the running application (from its name).
    static QString preferencesFilePath();
    static QString databaseFilePath();
};

} // namespace quorvel::engine
