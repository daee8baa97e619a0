#include "app/data/stores/deadline_queries.h"

#include "app/core/stored_date_time.h"
#include "app/data/db/table_names.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "engine/db/database_error.h"

namespace quorvel::app {

namespace {
namespace o = order_columns;
namespace c = client_columns;

const QString kNoClientName = QStringLiteral("Nieznany klient");
const QString kClientNameAlias = QStringLiteral("client_name");

QString orderColumn(const QString &column)
{
    return QStringLiteral("z.") + column + QStringLiteral(" AS ") + column;
}

QString clientColumn(const QString &column, const QString &alias)
{
    return QStringLiteral("k.") + column + QStringLiteral(" AS ") + alias;
}

// Orders joined with their client; an order whose client row is gone has no row here.
QString fromOrdersOfVisibleClients()
{
    return QStringLiteral(" FROM ") + tables::kOrder + QStringLiteral(" z JOIN ") + tables::kClient +
           QStringLiteral(" k ON z.") + o::kClientId + QStringLiteral(" = k.") + c::kId + QStringLiteral(" WHERE k.") +
           c::kIsHidden + QStringLiteral(" = 0 AND z.") + o::kIsDeleted + QStringLiteral(" = 0");
}

// The open orders that have a deadline, read off the index of those (tables::kOrderDeadlinesIndex), in storage order.
QString withOpenDeadlines()
{
    return QStringLiteral(" AND z.") + o::kIsFinish + QStringLiteral(" = 0 AND z.") + o::kDeadline +
           QStringLiteral(" IS NOT NULL ORDER BY z.") + o::kId;
}

QString deadlinesWithPathsSql()
{
    const QStringList columns = QStringList() << orderColumn(o::kDeadline) << orderColumn(o::kClientId)
                                              << orderColumn(o::kNumber) << clientColumn(c::kName, c::kName)
                                              << orderColumn(o::kDescription) << orderColumn(o::kFolderPath);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + fromOrdersOfVisibleClients() +
           withOpenDeadlines();
}

QString openOrdersSql()
{
    const QStringList columns =
        QStringList() << orderColumn(o::kId) << orderColumn(o::kClientId) << orderColumn(o::kDescription)
                      << orderColumn(o::kOrderDate) << orderColumn(o::kPrice) << clientColumn(c::kName, o::kClientName)
                      << orderColumn(o::kOrdererName) << orderColumn(o::kRevisionSessionCount)
                      << orderColumn(o::kNumber) << orderColumn(o::kIsDeleted) << orderColumn(o::kIsClosed)
                      << orderColumn(o::kDeadline) << orderColumn(o::kLastDeadline) << orderColumn(o::kToAccept)
                      << orderColumn(o::kToAcceptDate) << orderColumn(o::kIsFinish) << orderColumn(o::kFolderPath)
                      << clientColumn(c::kIsHidden, c::kIsHidden);
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + fromOrdersOfVisibleClients() +
           QStringLiteral(" AND z.") + o::kIsClosed + QStringLiteral(" = 0");
}

// The day a deadline falls on is the date written in it, whatever its time or offset. Its key is the
// start of that local day: midnight, or the first valid time where a clock change skips midnight.
QDateTime dayOf(const QVariant &deadline)
{
    const std::optional<StoredDateTime> parsed = StoredDateTime::parse(deadline);
    if (!parsed)
        throw engine::DatabaseError(QStringLiteral("unreadable deadline: ") + deadline.toString());
    return parsed->date().startOfDay();
}

// Adds one order of the deadlines' read to the descriptions of its day.
void addToDay(DeadlineQueries::Deadlines &deadlines, const QDateTime &day, const engine::Row &row)
{
    const QVariant client = row.value(kClientNameAlias);
    const QString clientName = client.isNull() ? kNoClientName : client.toString();
    const QVariant description = row.value(o::kDescription);
    deadlines[day][clientName].append(description.isNull() ? QStringLiteral("") : description.toString());
}

// Reads the deadlines one order at a time on the database's thread: every day goes into `days` when it is given,
// and the descriptions of the days from `first` to `last` (all days when they are null) into the answer.
struct ReadDeadlines {
    QDate first;
    QDate last;
    QSet<QDate> *days = nullptr;

    DeadlineQueries::Deadlines operator()(engine::SqlExecutor &sql) const
    {
        DeadlineQueries::Deadlines deadlines;
        sql.forEachRow(DeadlineQueries::deadlinesSql(), {}, [&](const engine::Row &row) {
            // The statement leaves out orders without a deadline.
            const QDateTime day = dayOf(row.value(o::kDeadline));
            if (days)
                days->insert(day.date());
            if ((first.isNull() || day.date() >= first) && (last.isNull() || day.date() <= last))
                addToDay(deadlines, day, row);
            return true;
        });
        return deadlines;
    }
};

// Plain functions that hand the database's task to the coroutines: GCC 12 mishandles temporaries built next to a
// co_await.
QCoro::Task<DeadlineQueries::Deadlines> readDeadlines(engine::Database &db)
{
    return db.run(ReadDeadlines{});
}

QCoro::Task<DeadlineQueries::DeadlineCalendar> readDeadlineCalendar(engine::Database &db, QDate first, QDate last)
{
    return db.run([first, last](engine::SqlExecutor &sql) {
        DeadlineQueries::DeadlineCalendar calendar;
        calendar.descriptions = ReadDeadlines{first, last, &calendar.days}(sql);
        return calendar;
    });
}

} // namespace

DeadlineQueries::DeadlineQueries(DatabaseProvider database) : m_database(std::move(database)) {}

QString DeadlineQueries::deadlinesSql()
{
    const QStringList columns = QStringList() << orderColumn(o::kDeadline) << clientColumn(c::kName, kClientNameAlias)
                                              << orderColumn(o::kDescription);
    // Orders without a deadline are left out here, not after reading them: a register holds many.
    return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + fromOrdersOfVisibleClients() +
           withOpenDeadlines();
}

QCoro::Task<DeadlineQueries::Deadlines> DeadlineQueries::getDeadlines()
{
    auto db = co_await m_database();
    co_return co_await readDeadlines(*db);
}

QCoro::Task<DeadlineQueries::DeadlineCalendar> DeadlineQueries::getDeadlineCalendar(QDate first, QDate last)
{
    auto db = co_await m_database();
    co_return co_await readDeadlineCalendar(*db, first, last);
}

QCoro::Task<engine::Rows> DeadlineQueries::getDeadlinesWithPaths()
{
    auto db = co_await m_database();
    co_return co_await db->rawQuery(deadlinesWithPathsSql());
}

QCoro::Task<engine::Rows> DeadlineQueries::getOpenOrdersWithClientInfo()
{
    auto db = co_await m_database();
    co_return co_await db->rawQuery(openOrdersSql());
}

} // namespace quorvel::app
