#pragma once

// What the benches on a large register share: the schema laid down through the data layer, then rows written
// fast through the raw sqlite3 API.
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"

#include <QDir>

#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <cstdio>

namespace quorvel::bench {

inline void exec(sqlite3 *db, const char *sql)
{
    char *error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        fprintf(stderr, "fixture: %s\n", error);
        sqlite3_free(error);
    }
}

// An empty database of the current schema in `folder`, made by the application's DatabaseHelper (which is
// left pointing at it, its connection closed); answers the file's path.
inline QString emptyDatabase(const QString &folder)
{
    auto &helper = app::DatabaseHelper::instance();
    helper.setDatabasePath(folder);
    QCoro::waitFor([](app::DatabaseHelper &h) -> QCoro::Task<> {
        auto db = co_await h.database();
        h.dropConnection();
        co_await db->close();
    }(helper));
    return QDir(folder).filePath(app::tables::kFileName);
}

// Two work sessions and one revision session for each order it is given.
class SessionWriter {
public:
    explicit SessionWriter(sqlite3 *db)
    {
        sqlite3_prepare_v2(db, "INSERT INTO sesje_pracy (zlecenie_id, czas_trwania) VALUES (?, 60)", -1, &m_work,
                           nullptr);
        sqlite3_prepare_v2(db, "INSERT INTO sesje_poprawkowe (zlecenie_id, czas_trwania) VALUES (?, 30)", -1,
                           &m_correction, nullptr);
    }
    ~SessionWriter()
    {
        sqlite3_finalize(m_work);
        sqlite3_finalize(m_correction);
    }
    SessionWriter(const SessionWriter &) = delete;
    SessionWriter &operator=(const SessionWriter &) = delete;

    void addFor(sqlite3_int64 order)
    {
        for (sqlite3_stmt *session : {m_work, m_work, m_correction}) {
            sqlite3_bind_int64(session, 1, order);
            sqlite3_step(session);
            sqlite3_reset(session);
        }
    }

private:
    sqlite3_stmt *m_work = nullptr;
    sqlite3_stmt *m_correction = nullptr;
};

} // namespace quorvel::bench
