#include "tests/support/app_usage_register.h"

#include "app/core/stored_date_time.h"
#include "app/data/stores/app_usage_store.h"
#include "tests/support/await.h"

#include <QDateTime>
#include <QFile>

#include <sqlite3.h>

namespace quorvel::tests {

namespace {

const QStringList kDays{QStringLiteral("2024-02-28"), QStringLiteral("2024-02-29"), QStringLiteral("2024-03-01"),
                        QStringLiteral("2024-12-31"), QStringLiteral("2025-01-01"), QStringLiteral("2025-03-30"),
                        QStringLiteral("2025-03-31")};
const QStringList kApps{QStringLiteral("Figma"), QStringLiteral("figma"),     QStringLiteral("Photoshop"),
                        QStringLiteral("Ägir"),  QStringLiteral("__other__"), QStringLiteral("Z"),
                        QStringLiteral("a b")};
const QList<qint64> kOrders{-1, 7, 8, 9, 10, 500};

QString quoted(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

QString number(qint64 value)
{
    return QString::number(value);
}

QString dayText(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

// The reading's SELECT over the usage rows with its filters, the values written in (they are numbers and dates).
QString plainQuery(const QString &select, const AppUsageRegister::Reading &r, const QString &tail = QString())
{
    QString sql = QStringLiteral("SELECT ") + select + QStringLiteral(" FROM app_usage_daily");
    QStringList conditions;
    if (r.clientId) {
        sql += QStringLiteral(" JOIN zlecenie o ON o.id = app_usage_daily.order_id");
        conditions << QStringLiteral("o.klient_id = ") + number(*r.clientId);
    }
    if (r.orderId)
        conditions << QStringLiteral("app_usage_daily.order_id = ") + number(*r.orderId);
    if (r.days)
        conditions << QStringLiteral("app_usage_daily.date >= ") + quoted(dayText(r.days->first))
                   << QStringLiteral("app_usage_daily.date <= ") + quoted(dayText(r.days->second));
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    return sql + tail;
}

std::optional<app::AppUsageStore::DateRange> rangeOf(const AppUsageRegister::Reading &r)
{
    if (!r.days)
        return std::nullopt;
    // Times of day do not count: noon keeps each day whatever the zone.
    return app::AppUsageStore::DateRange{QDateTime(r.days->first, QTime(12, 0)),
                                         QDateTime(r.days->second, QTime(12, 0))};
}

// One connection of SQLite's own for the many plain queries of a comparison; rows as SqliteFile gives them.
class PlainReader {
public:
    explicit PlainReader(const QString &path)
    {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            qFatal("cannot open %s", qPrintable(path));
    }
    ~PlainReader() { sqlite3_close(m_db); }
    PlainReader(const PlainReader &) = delete;
    PlainReader &operator=(const PlainReader &) = delete;

    QStringList rows(const QString &sql) const
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &statement, nullptr) != SQLITE_OK)
            qFatal("plain query failed: %s", sqlite3_errmsg(m_db));
        QStringList rows;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            QStringList columns;
            for (int i = 0; i < sqlite3_column_count(statement); ++i)
                columns << (sqlite3_column_type(statement, i) == SQLITE_NULL
                                ? QStringLiteral("NULL")
                                : QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, i))));
            rows << columns.join(QLatin1Char('|'));
        }
        sqlite3_finalize(statement);
        return rows;
    }

private:
    sqlite3 *m_db = nullptr;
};

// "app|seconds" per application, as the plain query lists them.
QStringList plainSummary(const PlainReader &file, const AppUsageRegister::Reading &reading)
{
    return file.rows(plainQuery(
        QStringLiteral("app_usage_daily.app_name AS app_name, SUM(app_usage_daily.seconds) AS total_seconds"), reading,
        QStringLiteral(" GROUP BY app_usage_daily.app_name ORDER BY total_seconds DESC")));
}

// The latest time's text, "NULL" when nothing is kept.
QString plainLatest(const PlainReader &file, const AppUsageRegister::Reading &reading)
{
    return file
        .rows(plainQuery(
            QStringLiteral("MAX(COALESCE(app_usage_daily.updated_at, app_usage_daily.date || ' 00:00:00'))"), reading))
        .value(0);
}

// "first|last", "NULL|NULL" when nothing is kept.
QString plainUsedDays(const PlainReader &file, const AppUsageRegister::Reading &reading)
{
    AppUsageRegister::Reading allDays = reading;
    allDays.days.reset();
    return file.rows(plainQuery(QStringLiteral("MIN(app_usage_daily.date), MAX(app_usage_daily.date)"), allDays))
        .value(0);
}

// A stored time as the store hands it on.
QString instantText(const std::optional<QDateTime> &time)
{
    return time ? time->toString(Qt::ISODateWithMs) : QStringLiteral("none");
}

} // namespace

void AppUsageRegister::write(const SqliteFile &file)
{
    QStringList statements{
        QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier'), (2, 'Studio'), (3, 'Nobody')"),
        QStringLiteral("INSERT INTO zlecenie (id, klient_id) VALUES (7, 1), (8, 1), (9, 2), (10, NULL)")};
    for (int d = 0; d < kDays.size(); ++d) {
        for (int a = 0; a < kApps.size(); ++a) {
            for (int o = 0; o < kOrders.size(); ++o) {
                if ((d * 7 + a * 3 + o) % 4 == 0)
                    continue;
                const QString day = kDays[d];
                const int kind = (d + a + o) % 4;
                const QString updated = kind == 0   ? QStringLiteral("NULL")
                                        : kind == 2 ? quoted(dayText(QDate::fromString(day, Qt::ISODate).addDays(1)) +
                                                             QStringLiteral("T00:00:30.000"))
                                                    : quoted(day + QStringLiteral("T18:00:00.000"));
                statements << QStringLiteral("INSERT INTO app_usage_daily (date, app_name, order_id, seconds, "
                                             "updated_at) VALUES (%1, %2, %3, %4, %5)")
                                  .arg(quoted(day), quoted(kApps[a]), number(kOrders[o]),
                                       number(10 * ((d + a + o) % 3)), updated);
            }
        }
    }
    file.exec(QStringLiteral("BEGIN;\n") + statements.join(QStringLiteral(";\n")) + QStringLiteral(";\nCOMMIT;"));
}

QString AppUsageRegister::Reading::name() const
{
    const auto text = [](const std::optional<qint64> &id) { return id ? number(*id) : QStringLiteral("any"); };
    return QStringLiteral("client %1, order %2, days %3")
        .arg(text(clientId), text(orderId),
             days ? dayText(days->first) + QStringLiteral("..") + dayText(days->second) : QStringLiteral("all"));
}

QList<AppUsageRegister::Reading> AppUsageRegister::readings()
{
    const QList<std::optional<qint64>> clients{std::nullopt, 1, 2, 3, 99};
    const QList<std::optional<qint64>> orders{std::nullopt, -1, 7, 9, 10, 500, 404};
    const QList<std::optional<std::pair<QDate, QDate>>> ranges{
        std::nullopt,
        std::make_pair(QDate(2024, 2, 29), QDate(2024, 2, 29)),
        std::make_pair(QDate(2024, 2, 28), QDate(2024, 3, 1)),
        std::make_pair(QDate(2024, 12, 31), QDate(2025, 1, 1)),
        std::make_pair(QDate(2025, 3, 30), QDate(2025, 3, 30)),
        std::make_pair(QDate(2023, 1, 1), QDate(2023, 12, 31)),
        std::make_pair(QDate(2024, 1, 1), QDate(2025, 12, 31)),
    };
    QList<Reading> all;
    for (const auto &client : clients)
        for (const auto &order : orders)
            for (const auto &days : ranges)
                all.append(Reading{client, order, days});
    return all;
}

namespace {

QStringList storeSummary(app::AppUsageStore &store, const AppUsageRegister::Reading &reading)
{
    QStringList lines;
    for (const engine::Row &row : await(store.getAppUsageSummary(reading.clientId, reading.orderId, rangeOf(reading))))
        lines << row.value(QStringLiteral("app_name")).toString() + QLatin1Char('|') +
                     row.value(QStringLiteral("total_seconds")).toString();
    return lines;
}

QString storeLatest(app::AppUsageStore &store, const AppUsageRegister::Reading &reading)
{
    return instantText(await(store.getLatestAppUsageTimestamp(reading.clientId, reading.orderId, rangeOf(reading))));
}

QString storeUsedDays(app::AppUsageStore &store, const AppUsageRegister::Reading &reading)
{
    const std::optional<app::AppUsageStore::DateRange> days =
        await(store.getAppUsageDateRange(reading.clientId, reading.orderId));
    return days ? dayText(days->start.date()) + QLatin1Char('|') + dayText(days->end.date())
                : QStringLiteral("NULL|NULL");
}

} // namespace

QString AppUsageRegister::firstDifference(app::AppUsageStore &store, const SqliteFile &file,
                                          const QList<Reading> &readings)
{
    const PlainReader plain(file.path());
    for (const Reading &reading : readings) {
        const QStringList summary = plainSummary(plain, reading);
        const QStringList read = storeSummary(store, reading);
        if (read != summary)
            return reading.name() + QStringLiteral(": summary ") + read.join(QLatin1Char(',')) +
                   QStringLiteral(" instead of ") + summary.join(QLatin1Char(','));
        const QString plainTime = plainLatest(plain, reading);
        const QString expected = instantText(plainTime == QLatin1String("NULL")
                                                 ? std::nullopt
                                                 : std::optional(app::StoredDateTime::parse(plainTime)->instant()));
        const QString latest = storeLatest(store, reading);
        if (latest != expected)
            return reading.name() + QStringLiteral(": latest ") + latest + QStringLiteral(" instead of ") + expected;
        if (reading.days)
            continue;
        const QString days = storeUsedDays(store, reading);
        const QString plainDays = plainUsedDays(plain, reading);
        if (days != plainDays)
            return reading.name() + QStringLiteral(": days ") + days + QStringLiteral(" instead of ") + plainDays;
    }
    return QString();
}

QStringList AppUsageRegister::groupedTotals(const SqliteFile &file)
{
    const QString latest = QStringLiteral("MAX(COALESCE(updated_at, date || ' 00:00:00'))");
    return file.rows(
               QStringLiteral("SELECT 'day', date, app_name, SUM(seconds), ") + latest +
               QStringLiteral(", COUNT(*) FROM app_usage_daily GROUP BY date, app_name ORDER BY date, app_name")) +
           file.rows(QStringLiteral("SELECT 'order', order_id, app_name, SUM(seconds), COUNT(*) FROM app_usage_daily "
                                    "GROUP BY order_id, app_name ORDER BY order_id, app_name")) +
           file.rows(
               QStringLiteral("SELECT 'order day', order_id, date, ") + latest +
               QStringLiteral(", COUNT(*) FROM app_usage_daily GROUP BY order_id, date ORDER BY order_id, date")) +
           file.rows(QStringLiteral(
               "SELECT 'client day', o.klient_id, u.date, u.app_name, SUM(u.seconds), COUNT(*) "
               "FROM app_usage_daily u JOIN zlecenie o ON o.id = u.order_id "
               "WHERE o.klient_id IS NOT NULL GROUP BY o.klient_id, u.date, u.app_name ORDER BY 2, 3, 4"));
}

QStringList AppUsageRegister::storedTotals(const SqliteFile &file)
{
    return file.rows(QStringLiteral("SELECT 'day', date, app_name, seconds, last_updated, usage_rows "
                                    "FROM app_usage_day_totals ORDER BY date, app_name")) +
           file.rows(QStringLiteral("SELECT 'order', order_id, app_name, seconds, usage_rows "
                                    "FROM app_usage_order_totals ORDER BY order_id, app_name")) +
           file.rows(QStringLiteral("SELECT 'order day', order_id, date, last_updated, usage_rows "
                                    "FROM app_usage_order_days ORDER BY order_id, date")) +
           file.rows(QStringLiteral("SELECT 'client day', client_id, date, app_name, seconds, usage_rows "
                                    "FROM app_usage_client_day_totals ORDER BY client_id, date, app_name"));
}

} // namespace quorvel::tests
