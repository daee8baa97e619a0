#pragma once

#include "app/data/db/database_schema.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// Whether a file holds a readable SQLite database: it starts with SQLite's header, opens, and passes
// "PRAGMA quick_check" (which reads every page). A damaged file, a file of another kind or an empty one does not
// pass, so none of them is ever restored, imported or taken for a good database. The work runs on the thread pool.
class DatabaseFileValidator {
public:
    static QCoro::Task<bool> validate(QString path);
    // The same, synchronously, on the calling thread.
    static bool validateNow(const QString &path);

    // For a readable database, whose tables it holds (DatabaseSchema::layoutOf); absent for a file that does not
    // validate. Only reads: a file of another program is left as it was.
    static QCoro::Task<std::optional<DatabaseSchema::Layout>> layout(QString path);
    static std::optional<DatabaseSchema::Layout> layoutNow(const QString &path);
};

} // namespace quorvel::app
