#pragma once

#include <QList>
#include <QVariantMap>

namespace quorvel::engine {

// One result row: column name (or the alias the query gives) to value. SQL NULL is an invalid QVariant.
using Row = QVariantMap;
using Rows = QList<Row>;

// The optional clauses of a table query; `where` and `orderBy` are SQL written in code, never user text,
// and every value goes through `whereArgs`.
struct QueryOptions {
    QStringList columns;
    QString where;
    QVariantList whereArgs;
    QString groupBy;
    QString having;
    QString orderBy;
    int limit = -1;
    int offset = -1;
    bool distinct = false;
};

// What an insert does when it meets a constraint it would break.
enum class ConflictAlgorithm { None, Rollback, Abort, Fail, Ignore, Replace };

} // namespace quorvel::engine
