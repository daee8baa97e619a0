#include "tests/support/sqlite_file.h"

#include <QFile>
#include <QTest>

#include <sqlite3.h>

namespace quorvel::tests {

namespace {

struct Handle {
    sqlite3 *db = nullptr;
    explicit Handle(const QString &path)
    {
        if (sqlite3_open(QFile::encodeName(path).constData(), &db) != SQLITE_OK)
            qFatal("cannot open %s: %s", qPrintable(path), sqlite3_errmsg(db));
        // A program under test may be writing the file: wait for it as a second connection would.
        sqlite3_busy_timeout(db, 5000);
    }
    ~Handle() { sqlite3_close(db); }
};

} // namespace

void SqliteFile::exec(const QString &sql) const
{
    Handle handle(m_path);
    char *error = nullptr;
    if (sqlite3_exec(handle.db, sql.toUtf8().constData(), nullptr, nullptr, &error) != SQLITE_OK) {
        const QString message = QString::fromUtf8(error);
        sqlite3_free(error);
        qFatal("fixture SQL failed: %s", qPrintable(message));
    }
}

QStringList SqliteFile::rows(const QString &sql) const
{
    Handle handle(m_path);
    sqlite3_stmt *statement = nullptr;
    if (sqlite3_prepare_v2(handle.db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
        qFatal("check SQL failed: %s", sqlite3_errmsg(handle.db));
    QStringList rows;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        QStringList columns;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            if (sqlite3_column_type(statement, i) == SQLITE_NULL)
                columns.append(QStringLiteral("NULL"));
            else
                columns.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
        }
        rows.append(columns.join(QLatin1Char('|')));
    }
    sqlite3_finalize(statement);
    return rows;
}

QString SqliteFile::scalar(const QString &sql) const
{
    const QStringList all = rows(sql);
    return all.isEmpty() ? QString() : all.first();
}

} // namespace quorvel::tests
