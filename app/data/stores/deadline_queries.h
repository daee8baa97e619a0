#pragma once

#include "engine/db/database.h"

#include <QDateTime>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace quorvel::app {

// The reads of the dashboards over orders that are still to be done: the deadlines of the calendar,
// day by day and client by client, the deadlines of the deadlines list order by order, and the open
// orders of the command center with their client. Orders of hidden clients and deleted orders are left
// out of all three. None writes; database errors reach the caller.
class DeadlineQueries {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;
    // The descriptions of the orders due on one day, by the name of their client.
    using DeadlinesByClient = QMap<QString, QStringList>;
    // Keyed by the start of the local day of the deadline.
    using Deadlines = QMap<QDateTime, DeadlinesByClient>;

    // What a calendar of some weeks shows: every day on which getDeadlines has orders, and the descriptions of
    // those days from `first` to `last` alone, so a register of any size costs the calendar no more than its
    // weeks do.
    struct DeadlineCalendar {
        QSet<QDate> days;
        Deadlines descriptions;
    };

    explicit DeadlineQueries(DatabaseProvider database);

    // The statement of getDeadlines and getDeadlineCalendar, which the start reads; it binds nothing.
    static QString deadlinesSql();

    // The orders with a deadline that are neither deleted nor finished (closed ones included), of
    // clients that are not hidden. The day is the date written in the deadline; a missing client name
    // reads "Nieznany klient", a missing description "". A deadline that is not an ISO-8601 date or
    // date-time fails the call.
    QCoro::Task<Deadlines> getDeadlines();
    // The same orders, read one at a time on the database's thread and none kept but the days and what the days
    // from `first` to `last` hold; the same failure for an unreadable deadline.
    QCoro::Task<DeadlineCalendar> getDeadlineCalendar(QDate first, QDate last);

    // The same orders as getDeadlines, one row each, in storage order, with the stored values as they
    // are: deadline (never null), klient_id, numer_zlecenia, nazwa (the client's), opis_zlecenia and
    // sciezka_katalogu.
    QCoro::Task<engine::Rows> getDeadlinesWithPaths();

    // The orders that are neither closed nor deleted, of clients that are not hidden (an order without
    // its client row is left out), in storage order, with the stored values as they are: id,
    // klient_id, opis_zlecenia, data_zlecenia, cena, klient_nazwa (the client's name),
    // nazwisko_osoby_zamawiajacej, ilosc_sesji_poprawkowych, numer_zlecenia, is_deleted, is_closed,
    // deadline, last_deadline, to_accept, to_accept_date, is_finish, sciezka_katalogu and is_hidden
    // (the client's).
    QCoro::Task<engine::Rows> getOpenOrdersWithClientInfo();

private:
    DatabaseProvider m_database;
};

} // namespace quorvel::app
