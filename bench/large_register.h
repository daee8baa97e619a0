#pragma once

// What the benches on a large register share: the schema laid down through the data layer, then rows written
// fast through the raw sqlite3 API.
#include "app/data/db/database_helper.h"
#include "app/data/db/table_names.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>

#include <qcoro/qcorotask.h>
#include <sqlite3.h>

#include <algorithm>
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

// When the benches' registers begin: their orders follow each other every half hour from then.
inline const QDateTime kFirstOrder(QDate(2020, 1, 1), QTime(9, 0));
constexpr qint64 kOrderSpacingSeconds = 1800;

// The first order of a register of `orders` whose last order lies on the day before today.
inline QDateTime pastFirstOrder(int orders)
{
    const QDateTime last(QDate::currentDate().addDays(-1), QTime(9, 0));
    return last.addSecs(-qint64(std::max(0, orders - 1)) * kOrderSpacingSeconds);
}

// A register of `orders` orders spread over `clients` clients in turn (order i belongs to client 1 + i % clients
// and is its number 1 + i / clients), one every half hour from `first`, each with its sessions, written as the
// database file of `folder` (which must not hold one yet); the application's DatabaseHelper is left pointing at it.
// Answers the file's path.
inline QString writeOrderRegister(const QString &folder, int clients, int orders, const QDateTime &first = kFirstOrder)
{
    const QString path = emptyDatabase(folder);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    exec(db, "BEGIN");
    for (int c = 1; c <= clients; ++c)
        exec(db, QStringLiteral("INSERT INTO klient (nazwa) VALUES ('Client %1')").arg(c).toUtf8().constData());
    sqlite3_stmt *order = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO zlecenie (klient_id, nazwisko_osoby_zamawiajacej, opis_zlecenia, "
                       "data_zlecenia, numer_zlecenia, total_cost) VALUES (?, 'Kowalska', ?, ?, ?, 150.0)",
                       -1, &order, nullptr);
    SessionWriter sessions(db);
    for (int i = 0; i < orders; ++i) {
        const QByteArray description = QStringLiteral("Plakat %1").arg(i).toUtf8();
        const QByteArray date = first.addSecs(qint64(i) * kOrderSpacingSeconds).toString(Qt::ISODateWithMs).toUtf8();
        sqlite3_bind_int(order, 1, 1 + i % clients);
        sqlite3_bind_text(order, 2, description.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(order, 3, date.constData(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int(order, 4, 1 + i / clients);
        sqlite3_step(order);
        sqlite3_reset(order);
        sessions.addFor(sqlite3_last_insert_rowid(db));
    }
    sqlite3_finalize(order);
    exec(db, "COMMIT");
    // The session statements are finalized when their writer goes, after this.
    sqlite3_close_v2(db);
    return path;
}

// The shape of a year of app usage: every day of 2025 (the last one a Wednesday), each of `apps` applications
// ("Application 0", ...) on each of `orders` orders (ids 1 to `orders`, order o of client 1 + (o - 1) % clients).
struct AppUsageYear {
    int days = 365;
    int apps = 30;
    int orders = 200;
    int clients = 20;

    static QDate firstDay() { return QDate(2025, 1, 1); }
    QDate lastDay() const { return firstDay().addDays(days - 1); }
    qint64 rows() const { return qint64(days) * apps * orders; }
};

// Writes the clients, the orders and their usage into the open `db` in one transaction: on day d, application a
// and order o, 10 + (d + a + o) % 50 seconds (so that many applications tie), flushed at 18:00 of the day.
inline void writeAppUsageYear(sqlite3 *db, const AppUsageYear &year = {})
{
    exec(db, "BEGIN");
    for (int c = 1; c <= year.clients; ++c)
        exec(db, QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (%1, 'Client %1')").arg(c).toUtf8().constData());
    for (int o = 1; o <= year.orders; ++o)
        exec(db, QStringLiteral("INSERT INTO zlecenie (id, klient_id, opis_zlecenia) VALUES (%1, %2, 'Order %1')")
                     .arg(o)
                     .arg((o - 1) % year.clients + 1)
                     .toUtf8()
                     .constData());
    sqlite3_stmt *insert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO app_usage_daily (date, app_name, order_id, seconds, updated_at) "
                       "VALUES (?, ?, ?, ?, ?)",
                       -1, &insert, nullptr);
    for (int d = 0; d < year.days; ++d) {
        const QByteArray day = AppUsageYear::firstDay().addDays(d).toString(Qt::ISODate).toUtf8();
        const QByteArray stamp = day + "T18:00:00.000";
        for (int a = 0; a < year.apps; ++a) {
            const QByteArray app = QStringLiteral("Application %1").arg(a).toUtf8();
            for (int o = 1; o <= year.orders; ++o) {
                sqlite3_bind_text(insert, 1, day.constData(), int(day.size()), SQLITE_STATIC);
                sqlite3_bind_text(insert, 2, app.constData(), int(app.size()), SQLITE_STATIC);
                sqlite3_bind_int(insert, 3, o);
                sqlite3_bind_int(insert, 4, 10 + (d + a + o) % 50);
                sqlite3_bind_text(insert, 5, stamp.constData(), int(stamp.size()), SQLITE_STATIC);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
        }
    }
    sqlite3_finalize(insert);
    exec(db, "COMMIT");
}

// A year of app usage as the database file of `folder` (which must not hold one yet); the application's
// DatabaseHelper is left pointing at it. Answers the file's path.
inline QString writeAppUsageRegister(const QString &folder, const AppUsageYear &year = {})
{
    const QString path = emptyDatabase(folder);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    writeAppUsageYear(db, year);
    sqlite3_close(db);
    return path;
}

// The same year of usage in a file as version 6 of the program left it: the current layout without the triggers and
// tables given (the usage totals, which came with version 7), marked version 6, compacted before the rows go in. The
// application's DatabaseHelper is left pointing at the folder, its connection closed. Answers the file's path.
inline QString writeVersion6AppUsageRegister(const QString &folder, const QStringList &laterTriggers,
                                             const QStringList &laterTables, const AppUsageYear &year = {})
{
    const QString path = emptyDatabase(folder);
    sqlite3 *db = nullptr;
    sqlite3_open(path.toUtf8().constData(), &db);
    for (const QString &trigger : laterTriggers)
        exec(db, ("DROP TRIGGER IF EXISTS " + trigger).toUtf8().constData());
    for (const QString &table : laterTables)
        exec(db, ("DROP TABLE IF EXISTS " + table).toUtf8().constData());
    exec(db, "VACUUM");
    exec(db, "PRAGMA user_version = 6");
    writeAppUsageYear(db, year);
    sqlite3_close(db);
    return path;
}

// The same register in a temporary folder.
struct OrderRegister {
    QTemporaryDir dir;
    QString path;

    OrderRegister(int clients, int orders) : path(writeOrderRegister(dir.path(), clients, orders)) {}
};

} // namespace quorvel::bench
