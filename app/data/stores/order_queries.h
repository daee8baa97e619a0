#pragma once

#include "engine/db/database.h"

#include <QDateTime>
#include <QMap>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// The reading queries over orders and their sessions: the paged order list of a client with its
// count, the in-memory search, the sessions of one or many orders, the oldest order date, the short
// order list of a client and the lookups of the PDF statements. None of them writes.
// Soft-deleted orders are left out everywhere except in getOldestOrderDate and getAllOrderFolders.
// Database errors reach the caller; the lookups answer fallback values when rows are missing.
class OrderQueries {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;
    using SessionsByOrder = QMap<qint64, engine::Rows>;

    // Orders from `start` to the end of the day of `end` (its 23:59:59.999), both ends included.
    struct DateRange {
        QDateTime start;
        QDateTime end;
        bool operator==(const DateRange &) const = default;
    };

    static constexpr int kPageSize = 50;

    // How far the register had been written when a read began: the rows this connection has changed since it opened
    // and the file's version, which commits of other connections move. Two reads with equal stamps saw the same
    // register: nothing was written between them.
    struct WriteStamp {
        qint64 changes = 0;
        qint64 version = 0;
        bool operator==(const WriteStamp &) const = default;
    };

    // Orders with the sessions of each (an order without sessions has no entry), and the stamp of the register they
    // were read from (none where it could not be read).
    struct OrdersWithSessions {
        engine::Rows rows;
        SessionsByOrder corrections;
        SessionsByOrder work;
        std::optional<WriteStamp> stamp;
    };
    // An order as a list counts and sums it: its id, its number and its total (none where the column is NULL).
    struct OrderTotal {
        qint64 id = 0;
        std::optional<qint64> number;
        std::optional<double> total;
        bool operator==(const OrderTotal &) const = default;
    };
    // A page of the client's orders with the number of all of them, and the page's orders with others read whole.
    struct Page {
        int total = 0;
        // How many of them are the page's or come after it: more follow while the page holds fewer.
        int fromStart = 0;
        engine::Rows rows;
        // searchOrdersAmong the page's orders and the others asked for, with the sessions of all of them.
        OrdersWithSessions whole;
    };

    // Where a further page begins: right after this order in the list's order, by its date as stored (an order
    // without a date comes after every dated one), then by its id. A page read from there neither skips nor repeats an
    // order however the orders before it changed (deleted, added, their status changed) since they were read.
    struct PageStart {
        QVariant date;
        qint64 id = 0;
        bool operator==(const PageStart &other) const { return id == other.id && date == other.date; }
    };

    // What a page read asks for: the client, the page (from 0) or the order it follows, the range and the other
    // orders to read whole.
    struct PageRequest {
        qint64 clientId = 0;
        int page = 0;
        std::optional<PageStart> after;
        std::optional<DateRange> range;
        QList<qint64> alsoWhole;
        // Built outside the coroutines: GCC 12 miscompiles brace lists inside coroutine bodies.
        static PageRequest of(qint64 clientId, int page, std::optional<DateRange> range, QList<qint64> alsoWhole);
        // The page that follows `after` (the first page without it).
        static PageRequest following(qint64 clientId, std::optional<PageStart> after, std::optional<DateRange> range,
                                     QList<qint64> alsoWhole);
        // Whether both read the same orders: a range's end counts by its day, as the read takes it, and the other
        // orders as a set.
        bool readsSameAs(const PageRequest &other) const;
    };

    // What an opening list reads before its first page is shown, each part with the error that kept it from being
    // read (then empty).
    struct Opening {
        QDateTime oldest;
        std::exception_ptr oldestError;
        engine::Rows clients;
        std::exception_ptr clientsError;
        // The page the plan asked for, if any, and what reading it gave.
        std::optional<PageRequest> request;
        Page page;
        std::exception_ptr pageError;
    };
    // The page to read once the oldest date (none when it could not be read) and the visible clients are known.
    using OpeningPlan =
        std::function<std::optional<PageRequest>(const std::optional<QDateTime> &oldest, const engine::Rows &clients)>;

    explicit OrderQueries(DatabaseProvider database);

    // The paged query's SQL; its values are bound in this order: client id, (range start, range end,)
    // page size, offset.
    static QString pagedOrdersSql(bool withRange);
    // The statement of the open deadlines (getOpenOrderDeadlines, anyOpenOrderDeadline), which the start reads; it
    // binds 0 three times (not deleted, not finished, client not hidden).
    static QString openDeadlinesSql();

    // The deadlines (as stored) of the orders that are neither deleted nor finished, of clients that are not hidden.
    QCoro::Task<QVariantList> getOpenOrderDeadlines();
    // Whether `test` holds for any of those deadlines. They are read one at a time on the database's thread, where
    // `test` runs, and the read stops at the first that passes: no list of them is held.
    QCoro::Task<bool> anyOpenOrderDeadline(std::function<bool(const QVariant &)> test);

    // One page (from 0) of the client's orders, newest first (by id within a date), kPageSize to a
    // page, with the client's name as klient_nazwa and the ids of the order's sessions joined by ","
    // in correctionSessions and workSessions (NULL when it has none).
    QCoro::Task<engine::Rows> getOrdersByClientIdPaginated(qint64 clientId, int page,
                                                           std::optional<DateRange> range = std::nullopt);
    // getTotalOrdersByClientAndDateRange over the range, the page of getOrdersByClientIdPaginated, and its orders
    // with the other orders asked for read whole with their sessions (searchOrdersAmong without a query), in one go:
    // what a list reads to show a page.
    QCoro::Task<Page> getPageWithSessions(qint64 clientId, int page, std::optional<DateRange> range,
                                          QList<qint64> alsoWhole = {});
    // The same for the page a request asks for (by its number or by the order it follows).
    QCoro::Task<Page> getPageWithSessions(PageRequest request);
    // getOldestOrderDate, ClientStore::getClients, then getPageWithSessions of the page that `plan` asks for given
    // those two, in one job of the database's thread: an opening list's reads without a wait between them. `plan`
    // runs on the database's thread; it is not asked after the clients could not be read.
    QCoro::Task<Opening> getOpening(OpeningPlan plan);
    // The number of the client's orders; within the range only when both times are given.
    QCoro::Task<int> getTotalOrdersByClientAndDateRange(qint64 clientId, std::optional<QDateTime> start,
                                                        std::optional<QDateTime> end);

    // The sessions of many orders in one query per table, grouped by order; an order without
    // sessions has no entry.
    QCoro::Task<SessionsByOrder> getWorkSessionsForOrders(QList<qint64> orderIds);
    QCoro::Task<SessionsByOrder> getCorrectionSessionsForOrders(QList<qint64> orderIds);
    QCoro::Task<engine::Rows> getWorkSessions(qint64 orderId);
    QCoro::Task<engine::Rows> getCorrectionSessions(qint64 orderId);

    // The client's orders (all columns, newest first, by id within a date) whose lower-cased description or orderer, or
    // whose number as decimal text, contains the lower-cased query; an empty query keeps them all.
    QCoro::Task<engine::Rows> searchOrders(qint64 clientId, QString query,
                                           std::optional<DateRange> range = std::nullopt);
    // The orders of searchOrders that are among these, read by their ids, with their sessions, in one go: what a list
    // reads whole of the orders it draws.
    QCoro::Task<OrdersWithSessions> searchOrdersAmong(qint64 clientId, QString query, std::optional<DateRange> range,
                                                      QList<qint64> orderIds);
    // The orders of searchOrders that `keep` takes, in the same order, as their id, numer_zlecenia and total_cost
    // alone. They are read one at a time on the database's thread, where `keep` runs on a row of the searched
    // columns, the total and the flags (is_closed, is_deleted, is_finish, included_in_statement): no other column of
    // theirs is read and no row of theirs is held.
    QCoro::Task<QList<OrderTotal>> searchOrderTotals(qint64 clientId, QString query, std::optional<DateRange> range,
                                                     std::function<bool(const engine::Row &)> keep);

    // The order's row, all columns, deleted or not; empty when there is none.
    QCoro::Task<engine::Rows> getOrderById(qint64 orderId);
    // The rows of these orders, all columns, deleted or not, by id; an order that is not there has none.
    QCoro::Task<engine::Rows> getOrdersById(QList<qint64> orderIds);

    // The client's orders of this number that are not deleted (all columns; a number is unique within a client, so one
    // row at most in a sound register).
    QCoro::Task<engine::Rows> getOrderByClientAndNumber(qint64 clientId, int orderNumber);

    // The earliest order date of all orders, deleted ones included; 16 May 2023 when there are none.
    QCoro::Task<QDateTime> getOldestOrderDate();
    // id, numer_zlecenia and opis_zlecenia of the client's orders, newest first (by id within a date).
    QCoro::Task<engine::Rows> getOrdersForClient(qint64 clientId);
    // id, sciezka_katalogu, is_finish and is_closed of every order, deleted ones included, in the order the table
    // gives them: what the archive check looks at.
    QCoro::Task<engine::Rows> getAllOrderFolders();
    // What renaming the order folders needs of every order that is not deleted, hidden clients' included: id,
    // sciezka_katalogu, numer_zlecenia, opis_zlecenia, data_zlecenia and the client's name as klient_nazwa (NULL when
    // the client is missing), by id.
    QCoro::Task<engine::Rows> getOrdersForFolderMigration();

    // nazwa, directory_path and is_deleted of the order's client and the order; without a row
    // {nazwa: "Nieznany klient", is_deleted: 0}.
    QCoro::Task<engine::Row> getClientNameByOrderId(qint64 orderId);
    // {start, end}: the first and last data_sesji of the order's revision sessions, "N/A" without any.
    QCoro::Task<engine::Row> getOrderDateRange(qint64 orderId);
    // 0.0 for a soft-deleted or missing order and for a NULL total.
    QCoro::Task<double> getTotalCostByOrderId(qint64 orderId);

private:
    QCoro::Task<SessionsByOrder> sessionsForOrders(QString table, QList<qint64> orderIds);
    QCoro::Task<engine::Rows> sessionsOf(QString table, qint64 orderId);

    DatabaseProvider m_database;
};

} // namespace quorvel::app
