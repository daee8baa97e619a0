#include "app/data/db/database_schema.h"

#include "app/data/db/app_usage_totals_schema.h"
#include "app/data/db/not_included_totals_schema.h"
#include "app/data/db/order_totals_schema.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/session_columns.h"
#include "engine/db/sql_executor.h"

#include <QHash>
#include <QStringList>

namespace quorvel::app {

namespace {

const QString kCreateSettings =
    QStringLiteral("CREATE TABLE settings (id INTEGER PRIMARY KEY, key TEXT NOT NULL, value TEXT NOT NULL)");

const QString kCreateClient = QStringLiteral(
    "CREATE TABLE klient (id INTEGER PRIMARY KEY AUTOINCREMENT, nazwa TEXT NOT NULL, logo_path TEXT, "
    "directory_path TEXT, full_name TEXT, address TEXT, nip TEXT, notes TEXT, is_hidden INTEGER DEFAULT 0, "
    "created_at TEXT)");

const QString kCreateOrder = QStringLiteral(
    "CREATE TABLE zlecenie (id INTEGER PRIMARY KEY, klient_id INTEGER, nazwisko_osoby_zamawiajacej TEXT, "
    "opis_zlecenia TEXT, data_zlecenia TEXT, cena REAL, ilosc_sesji_poprawkowych INTEGER, ocena_zlecenia INTEGER, "
    "numer_zlecenia INTEGER, sciezka_katalogu TEXT, deadline TEXT, last_deadline TEXT, notatka TEXT, "
    "is_closed INTEGER DEFAULT 0, is_deleted INTEGER DEFAULT 0, is_finish INTEGER DEFAULT 0, "
    "to_accept INTEGER DEFAULT 0, total_cost REAL DEFAULT 0, included_in_statement INTEGER DEFAULT 0, "
    "to_accept_date TEXT, FOREIGN KEY (klient_id) REFERENCES klient (id))");

const QString kCreateOrderer =
    QStringLiteral("CREATE TABLE osoba_zamawiajaca (id INTEGER PRIMARY KEY, nazwisko TEXT NOT NULL, "
                   "klient_id INTEGER, FOREIGN KEY (klient_id) REFERENCES klient (id))");

// Both session tables share these columns; the planned time of work sessions comes with the first open.
QString createSessions(const QString &table)
{
    return QStringLiteral("CREATE TABLE ") + table +
           QStringLiteral(" (id INTEGER PRIMARY KEY, zlecenie_id INTEGER, data_sesji TEXT, start_time TEXT, "
                          "czas_trwania INTEGER, czas_trwania_sekundy INTEGER DEFAULT 0, cena_sesji REAL, "
                          "opis_sesji TEXT, stawka REAL, typ_wyceny TEXT, counted INTEGER DEFAULT 0, "
                          "FOREIGN KEY (zlecenie_id) REFERENCES zlecenie (id))");
}

const QString kCreateUser =
    QStringLiteral("CREATE TABLE user (id INTEGER PRIMARY KEY, company_name TEXT NOT NULL, address TEXT, nip TEXT, "
                   "logo_path TEXT, monthly_revenue_goal REAL)");

const QString kCreateAppUsageDaily = QStringLiteral(
    "CREATE TABLE app_usage_daily (id INTEGER PRIMARY KEY AUTOINCREMENT, date TEXT NOT NULL, "
    "app_name TEXT NOT NULL, order_id INTEGER NOT NULL DEFAULT -1, seconds INTEGER NOT NULL, updated_at TEXT)");

const QString kCreateAppUsageDailyUnique =
    QStringLiteral("CREATE UNIQUE INDEX app_usage_daily_unique ON app_usage_daily (date, app_name, order_id)");

const QString kCreateOrderFts = QStringLiteral(
    "CREATE VIRTUAL TABLE zlecenie_fts USING fts5(opis_zlecenia, nazwisko_osoby_zamawiajacej, numer_zlecenia, "
    "notatka, total_cost, tokenize = 'unicode61 remove_diacritics 1')");

const QString kFtsInsertNew = QStringLiteral(
    "INSERT INTO zlecenie_fts (rowid, opis_zlecenia, nazwisko_osoby_zamawiajacej, numer_zlecenia, notatka, "
    "total_cost) VALUES (new.id, new.opis_zlecenia, new.nazwisko_osoby_zamawiajacej, new.numer_zlecenia, "
    "new.notatka, new.total_cost);");

const QString kFtsDeleteOld = QStringLiteral("DELETE FROM zlecenie_fts WHERE rowid = old.id;");

// The indexes that keep the order list fast on a large file. The client's orders are laid out newest
// first and, within one date, by id: the order in which the paged list shows them, so a page is read
// straight off the index. The orders of a period's days, and of the days they were sent for acceptance, are read off
// the two date indexes. The statistics of a period are kept as totals per day and client (OrderTotalsSchema); the
// indexes below hold what a change of one order reads to count its day again: its client's orders by the day the
// database reads from their date, and the late ones by the day they were sent, each with what is counted of them. The
// orders by whether they are in a statement are counted off the last one (their counts per client,
// NotIncludedTotalsSchema, are built from it). None of those is partial (of the orders not deleted): SQLite would take
// a partial index for a pass over every order that is not deleted, and look each one up in the table. The deadlines of the orders not finished are read off an index of the
// orders that have one (partial: most orders have none), not in a pass over every order; a client's ratings off an
// index of the rated orders that holds them, not order by order in the table.
QStringList createQueryIndexes()
{
    return QStringList() << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + tables::kOrderByClientIndex +
                                QStringLiteral(" ON zlecenie (klient_id, is_deleted, data_zlecenia DESC)")
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + tables::kWorkSessionsByOrderIndex +
                                QStringLiteral(" ON sesje_pracy (zlecenie_id)")
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + tables::kCorrectionSessionsByOrderIndex +
                                QStringLiteral(" ON sesje_poprawkowe (zlecenie_id)")
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + tables::kOrderByDateIndex +
                                QStringLiteral(" ON zlecenie (data_zlecenia)")
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS ") + tables::kOrderByAcceptDateIndex +
                                QStringLiteral(" ON zlecenie (to_accept_date)")
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON zlecenie (klient_id, %2, is_deleted, "
                                           "total_cost, data_zlecenia)")
                                .arg(tables::kOrderByClientDayIndex, tables::kOrderDayExpression)
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON zlecenie (%2, klient_id, %3, is_deleted, "
                                           "to_accept_date)")
                                .arg(tables::kOrderLatenessIndex, tables::kSentLateExpression,
                                     tables::kAcceptDayExpression)
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON zlecenie (%2, klient_id, is_deleted)")
                                .arg(tables::kOrderInStatementIndex, tables::kInStatementExpression)
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON zlecenie (is_finish, is_deleted, "
                                           "deadline) WHERE deadline IS NOT NULL")
                                .arg(tables::kOrderDeadlinesIndex)
                         << QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON zlecenie (klient_id, ocena_zlecenia) "
                                           "WHERE ocena_zlecenia IS NOT NULL")
                                .arg(tables::kOrderRatingsIndex);
}

struct Trigger {
    QString name;
    QString sql;
};

const QList<Trigger> &ftsTriggers()
{
    static const QList<Trigger> triggers{
        {QStringLiteral("zlecenie_ai"), QStringLiteral("CREATE TRIGGER zlecenie_ai AFTER INSERT ON zlecenie BEGIN ") +
                                            kFtsInsertNew + QStringLiteral(" END")},
        {QStringLiteral("zlecenie_ad"), QStringLiteral("CREATE TRIGGER zlecenie_ad AFTER DELETE ON zlecenie BEGIN ") +
                                            kFtsDeleteOld + QStringLiteral(" END")},
        {QStringLiteral("zlecenie_au"), QStringLiteral("CREATE TRIGGER zlecenie_au AFTER UPDATE ON zlecenie BEGIN ") +
                                            kFtsDeleteOld + QLatin1Char(' ') + kFtsInsertNew + QStringLiteral(" END")},
    };
    return triggers;
}

// The columns that order rows gained after the first layout, in the order they are added.
const QList<std::pair<QString, QString>> &laterOrderColumns()
{
    static const QList<std::pair<QString, QString>> columns{
        {QStringLiteral("last_deadline"), QStringLiteral("last_deadline TEXT")},
        {QStringLiteral("notatka"), QStringLiteral("notatka TEXT")},
        {QStringLiteral("is_closed"), QStringLiteral("is_closed INTEGER DEFAULT 0")},
        {QStringLiteral("is_deleted"), QStringLiteral("is_deleted INTEGER DEFAULT 0")},
        {QStringLiteral("is_finish"), QStringLiteral("is_finish INTEGER DEFAULT 0")},
        {QStringLiteral("to_accept"), QStringLiteral("to_accept INTEGER DEFAULT 0")},
        {QStringLiteral("total_cost"), QStringLiteral("total_cost REAL DEFAULT 0")},
        {QStringLiteral("to_accept_date"), QStringLiteral("to_accept_date TEXT")},
    };
    return columns;
}

// The tables of the first layout with the columns they had then. Later versions only add tables and columns, so a
// file of any version of ours holds all of these.
const QList<std::pair<QString, QStringList>> &firstLayout()
{
    static const QList<std::pair<QString, QStringList>> layout{
        {tables::kSettings, {QStringLiteral("id"), QStringLiteral("key"), QStringLiteral("value")}},
        {tables::kClient,
         {QStringLiteral("id"), QStringLiteral("nazwa"), QStringLiteral("logo_path"), QStringLiteral("directory_path"),
          QStringLiteral("full_name"), QStringLiteral("address"), QStringLiteral("nip"), QStringLiteral("notes"),
          QStringLiteral("is_hidden")}},
        {tables::kOrder,
         {QStringLiteral("id"), QStringLiteral("klient_id"), QStringLiteral("nazwisko_osoby_zamawiajacej"),
          QStringLiteral("opis_zlecenia"), QStringLiteral("data_zlecenia"), QStringLiteral("cena"),
          QStringLiteral("ilosc_sesji_poprawkowych"), QStringLiteral("ocena_zlecenia"),
          QStringLiteral("numer_zlecenia"), QStringLiteral("sciezka_katalogu"), QStringLiteral("deadline")}},
        {tables::kOrderer, {QStringLiteral("id"), QStringLiteral("nazwisko"), QStringLiteral("klient_id")}},
        {tables::kWorkSessions,
         {QStringLiteral("id"), QStringLiteral("zlecenie_id"), QStringLiteral("data_sesji"),
          QStringLiteral("czas_trwania"), QStringLiteral("cena_sesji"), QStringLiteral("stawka"),
          QStringLiteral("typ_wyceny")}},
        {tables::kCorrectionSessions,
         {QStringLiteral("id"), QStringLiteral("zlecenie_id"), QStringLiteral("data_sesji"),
          QStringLiteral("czas_trwania"), QStringLiteral("cena_sesji"), QStringLiteral("opis_sesji"),
          QStringLiteral("stawka"), QStringLiteral("typ_wyceny")}},
        {tables::kUser,
         {QStringLiteral("id"), QStringLiteral("company_name"), QStringLiteral("address"), QStringLiteral("nip"),
          QStringLiteral("logo_path"), QStringLiteral("monthly_revenue_goal")}},
    };
    return layout;
}

// What an entry of an index (or a row of the orders' totals) takes on its pages, with the pages' own room: a key of
// a few numbers and a day's text, and the row's id.
constexpr qint64 kIndexEntryBytes = 64;
// The new columns, triggers and the schema's pages, and the pages of a table the journal keeps a copy of.
constexpr qint64 kSchemaBytes = 256 * 1024;

qint64 rowsOf(engine::SqlExecutor &db, const QString &table)
{
    if (!db.tableExists(table))
        return 0;
    return db.rawQuery(QStringLiteral("SELECT COUNT(*) FROM ") + table).first().at(0).toLongLong();
}

} // namespace

DatabaseSchema::Layout DatabaseSchema::layoutOf(engine::SqlExecutor &db)
{
    const int version = db.userVersion();
    if (version == 0 && db.rawQuery(QStringLiteral("SELECT 1 FROM sqlite_master LIMIT 1")).isEmpty())
        return Layout::empty;
    if (version < 1)
        return Layout::foreign;
    for (const auto &[table, columns] : firstLayout()) {
        const QStringList present = db.columns(table);
        for (const QString &column : columns) {
            if (!present.contains(column))
                return Layout::foreign;
        }
    }
    return Layout::ours;
}

void DatabaseSchema::onCreate(engine::SqlExecutor &db, int)
{
    db.execute(kCreateSettings);
    const QList<std::pair<QString, QString>> seeded{
        {settings_keys::kUseBridge, QStringLiteral("false")},
        {settings_keys::kBridgePath, QStringLiteral("")},
        {settings_keys::kCatalogName, QStringLiteral("Orders")},
        {settings_keys::kOpenFolderAfterOrderCreation, QStringLiteral("true")},
    };
    for (const auto &[key, value] : seeded)
        db.insert(tables::kSettings, {{QStringLiteral("key"), key}, {QStringLiteral("value"), value}});
    db.execute(kCreateClient);
    db.execute(kCreateOrder);
    db.execute(kCreateOrderer);
    db.execute(createSessions(tables::kWorkSessions));
    db.execute(createSessions(tables::kCorrectionSessions));
    db.execute(kCreateUser);
    db.execute(kCreateAppUsageDaily);
    db.execute(kCreateAppUsageDailyUnique);
    AppUsageTotalsSchema::create(db);
    db.execute(kCreateOrderFts);
    for (const Trigger &trigger : ftsTriggers())
        db.execute(trigger.sql);
    ensureQueryIndexes(db);
    OrderTotalsSchema::create(db);
    NotIncludedTotalsSchema::create(db);
}

void DatabaseSchema::onUpgrade(engine::SqlExecutor &db, int oldVersion, int)
{
    upgrade(db, oldVersion, {});
}

void DatabaseSchema::upgrade(engine::SqlExecutor &db, int oldVersion, const StepReport &report)
{
    QList<std::function<void(engine::SqlExecutor &)>> steps;
    if (oldVersion < 2)
        steps.append(&DatabaseSchema::migrateFrom1To2);
    if (oldVersion < 3)
        steps.append(&DatabaseSchema::ensureClientColumns);
    if (oldVersion < 5)
        steps.append(&DatabaseSchema::ensureAppUsageTables);
    if (oldVersion < 6)
        steps.append(&DatabaseSchema::ensureZlecenieColumns);
    // The usage totals, built from the rows a file of an earlier version holds. A file that a build before them wrote
    // is marked with that build's version and gets its totals built again.
    if (oldVersion < 7)
        steps.append(AppUsageTotalsSchema::rebuildSteps());
    // The orders' totals of long periods, which take the place of an index of every order by its day that builds of
    // version 7 made.
    if (oldVersion < 8) {
        steps.append([](engine::SqlExecutor &sql) {
            ensureZlecenieColumns(sql);
            sql.execute(QStringLiteral("DROP INDEX IF EXISTS zlecenie_by_day"));
            OrderTotalsSchema::rebuild(sql);
        });
    }
    // The count of each client's orders not yet in a statement, which the dashboard's first frame reads.
    if (oldVersion < 9)
        steps.append(&NotIncludedTotalsSchema::rebuild);
    const int total = int(steps.size());
    if (report)
        report(0, total);
    for (int i = 0; i < total; ++i) {
        steps.at(i)(db);
        if (report)
            report(i + 1, total);
    }
}

void DatabaseSchema::onOpen(engine::SqlExecutor &db)
{
    ensureZlecenieColumns(db);
    ensureClientColumns(db);
    ensureWorkSessionColumns(db);
    ensureCorrectionSessionColumns(db);
    ensureAppUsageTables(db);
    AppUsageTotalsSchema::ensure(db);
    ensureQueryIndexes(db);
    OrderTotalsSchema::ensure(db);
    NotIncludedTotalsSchema::ensure(db);
}

qint64 DatabaseSchema::roomToComplete(engine::SqlExecutor &db)
{
    qint64 bytes = kSchemaBytes;
    // An upgrade from before a set of totals builds it again, whatever the file holds of it.
    const int version = db.userVersion();
    // The usage totals, measured on the rows they will be built from: a year of usage folds into far fewer totals.
    if (db.tableExists(tables::kAppUsageDaily) && (version < 7 || !AppUsageTotalsSchema::isComplete(db)))
        bytes += AppUsageTotalsSchema::bytesToBuild(db);
    const QList<std::pair<QString, QString>> indexes{
        {tables::kOrderByClientIndex, tables::kOrder},
        {tables::kWorkSessionsByOrderIndex, tables::kWorkSessions},
        {tables::kCorrectionSessionsByOrderIndex, tables::kCorrectionSessions},
        {tables::kOrderByDateIndex, tables::kOrder},
        {tables::kOrderByAcceptDateIndex, tables::kOrder},
        {tables::kOrderByClientDayIndex, tables::kOrder},
        {tables::kOrderLatenessIndex, tables::kOrder},
        {tables::kOrderInStatementIndex, tables::kOrder},
        {tables::kOrderDeadlinesIndex, tables::kOrder},
        {tables::kOrderRatingsIndex, tables::kOrder},
    };
    QHash<QString, qint64> rows;
    const auto rowsOfTable = [&db, &rows](const QString &table) {
        if (!rows.contains(table))
            rows.insert(table, rowsOf(db, table));
        return rows.value(table);
    };
    for (const auto &[index, table] : indexes) {
        if (!objectExists(db, index, QStringLiteral("index")))
            bytes += rowsOfTable(table) * kIndexEntryBytes;
    }
    // The totals, their index by client, and the index of the orders they leave out.
    if (version < 8 || !OrderTotalsSchema::isComplete(db))
        bytes += rowsOfTable(tables::kOrder) * 3 * kIndexEntryBytes;
    // A row per client at most.
    if (version < 9 || !NotIncludedTotalsSchema::isComplete(db))
        bytes += rowsOfTable(tables::kClient) * kIndexEntryBytes;
    return bytes;
}

void DatabaseSchema::addColumnIfMissing(engine::SqlExecutor &db, const QString &table, const QString &column,
                                        const QString &definition)
{
    if (db.columns(table).contains(column))
        return;
    db.execute(QStringLiteral("ALTER TABLE ") + table + QStringLiteral(" ADD COLUMN ") + definition);
}

bool DatabaseSchema::objectExists(engine::SqlExecutor &db, const QString &name, const QString &type)
{
    return !db.rawQuery(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = ? AND name = ?"), {type, name})
                .isEmpty();
}

void DatabaseSchema::migrateFrom1To2(engine::SqlExecutor &db)
{
    for (const auto &[column, definition] : laterOrderColumns())
        addColumnIfMissing(db, tables::kOrder, column, definition);
    const QString counted = QStringLiteral("counted INTEGER DEFAULT 0");
    addColumnIfMissing(db, tables::kWorkSessions, session_columns::kCounted, counted);
    addColumnIfMissing(db, tables::kCorrectionSessions, session_columns::kCounted, counted);
    ensureFtsStructures(db);
}

void DatabaseSchema::ensureFtsStructures(engine::SqlExecutor &db)
{
    if (!objectExists(db, tables::kOrderFts, QStringLiteral("table")))
        db.execute(kCreateOrderFts);
    for (const Trigger &trigger : ftsTriggers()) {
        if (!objectExists(db, trigger.name, QStringLiteral("trigger")))
            db.execute(trigger.sql);
    }
}

void DatabaseSchema::ensureZlecenieColumns(engine::SqlExecutor &db)
{
    for (const auto &[column, definition] : laterOrderColumns())
        addColumnIfMissing(db, tables::kOrder, column, definition);
    addColumnIfMissing(db, tables::kOrder, QStringLiteral("included_in_statement"),
                       QStringLiteral("included_in_statement INTEGER DEFAULT 0"));
}

void DatabaseSchema::ensureClientColumns(engine::SqlExecutor &db)
{
    addColumnIfMissing(db, tables::kClient, QStringLiteral("created_at"), QStringLiteral("created_at TEXT"));
}

void DatabaseSchema::ensureWorkSessionColumns(engine::SqlExecutor &db)
{
    addColumnIfMissing(db, tables::kWorkSessions, QStringLiteral("opis_sesji"), QStringLiteral("opis_sesji TEXT"));
    addColumnIfMissing(db, tables::kWorkSessions, QStringLiteral("planowany_czas_minuty"),
                       QStringLiteral("planowany_czas_minuty INTEGER"));
    addColumnIfMissing(db, tables::kWorkSessions, QStringLiteral("czas_trwania_sekundy"),
                       QStringLiteral("czas_trwania_sekundy INTEGER DEFAULT 0"));
    addColumnIfMissing(db, tables::kWorkSessions, QStringLiteral("start_time"), QStringLiteral("start_time TEXT"));
}

void DatabaseSchema::ensureCorrectionSessionColumns(engine::SqlExecutor &db)
{
    addColumnIfMissing(db, tables::kCorrectionSessions, QStringLiteral("czas_trwania_sekundy"),
                       QStringLiteral("czas_trwania_sekundy INTEGER DEFAULT 0"));
    addColumnIfMissing(db, tables::kCorrectionSessions, QStringLiteral("start_time"),
                       QStringLiteral("start_time TEXT"));
}

void DatabaseSchema::ensureAppUsageTables(engine::SqlExecutor &db)
{
    if (!objectExists(db, tables::kAppUsageDaily, QStringLiteral("table")))
        db.execute(kCreateAppUsageDaily);
    addColumnIfMissing(db, tables::kAppUsageDaily, QStringLiteral("updated_at"), QStringLiteral("updated_at TEXT"));
    if (!objectExists(db, tables::kAppUsageDailyUnique, QStringLiteral("index")))
        db.execute(kCreateAppUsageDailyUnique);
}

void DatabaseSchema::ensureQueryIndexes(engine::SqlExecutor &db)
{
    for (const QString &sql : createQueryIndexes())
        db.execute(sql);
}

} // namespace quorvel::app
