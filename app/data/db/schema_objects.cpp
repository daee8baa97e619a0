#include "app/data/db/schema_objects.h"

#include "engine/db/database_error.h"
#include "engine/db/sql_executor.h"

#include <QStringList>

namespace quorvel::app {

bool SchemaObjects::allPresent(engine::SqlExecutor &db, const QList<Object> &objects)
{
    QStringList marks;
    QVariantList args;
    for (const auto &[type, name] : objects) {
        marks << QStringLiteral("(type = ? AND name = ?)");
        args << type << name;
    }
    const engine::Rows found = db.rawQuery(QStringLiteral("SELECT COUNT(*) AS found FROM sqlite_master WHERE ") +
                                               marks.join(QStringLiteral(" OR ")),
                                           args);
    return !found.isEmpty() && found.first().value(QStringLiteral("found")).toInt() == objects.size();
}

void SchemaObjects::inTransaction(engine::SqlExecutor &db, const std::function<void()> &work)
{
    db.execute(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
        db.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        try {
            db.execute(QStringLiteral("ROLLBACK"));
        } catch (const engine::DatabaseError &) {
            // The failed statement may already have ended the transaction.
        }
        throw;
    }
}

} // namespace quorvel::app
