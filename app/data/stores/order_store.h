#pragma once

#include "engine/db/database.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace quorvel::app {

// Creates and changes order rows (zlecenie): the insert with its defaults, a client's next order
// number, the single-column updates behind an order's controls, the general row update, the clearing
// of a deadline, the marking of exported and deleted orders. No operation removes a row. Database
// errors reach the caller. What also touches folders or the host lives in the orders' use cases.
class OrderStore {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    explicit OrderStore(DatabaseProvider database);

    // The new order's id. Rating 5, no revision sessions, every flag 0; `cena` stays NULL.
    QCoro::Task<qint64> insertOrder(qint64 clientId, QString ordererName, QString description, QString orderTime,
                                    int orderNumber, double totalCost, QString folderPath,
                                    std::optional<QString> deadline);
    // The client's number of orders, deleted ones included, plus 1: a number is never reused.
    QCoro::Task<int> getNextOrderNumber(qint64 clientId);

    QCoro::Task<> updateOrderNote(qint64 orderId, QString note);
    QCoro::Task<> updateOrderStatus(qint64 orderId, bool closed);
    // Sending for approval stamps to_accept_date with the current time; taking it back keeps the stamp.
    QCoro::Task<> updateToAcceptStatus(qint64 orderId, bool toAccept);
    QCoro::Task<> updateOrderRating(qint64 orderId, int rating);
    // Sets both deadline and last_deadline.
    QCoro::Task<> updateOrderDeadline(qint64 orderId, QString deadline);
    // The order no longer counts as included in a statement.
    QCoro::Task<> updateOrderStatementInclusion(qint64 orderId);
    // Clears the deadline, keeping the previous one in last_deadline (read from the row when not
    // given).
    QCoro::Task<> updateDeadlineToNull(qint64 orderId, std::optional<QString> previousDeadline = std::nullopt);

    // Writes every key of the row as a column of the order whose id is the row's `id`; the number of
    // rows changed.
    QCoro::Task<int> update(engine::Row row);
    // Opens or closes every order of the client dated between `from` and `to` (ISO-8601 texts, both included,
    // compared as text), leaving deleted and archived orders alone; closing also clears the deadline of every closed
    // order of the period (last_deadline stays). Both updates in one transaction. Answers the number of orders that
    // matched, those that already had the status included.
    QCoro::Task<int> bulkUpdateOrderStatus(qint64 clientId, QString from, QString to, bool close);
    // One statement for the whole list; an empty list does not touch the database.
    QCoro::Task<> markOrdersIncludedInStatement(QList<qint64> orderIds);

    // The stored work folder (sciezka_katalogu, empty when NULL); absent for an unknown id.
    QCoro::Task<std::optional<QString>> getOrderFolderPath(qint64 orderId);
    QCoro::Task<> updateOrderFolderPath(qint64 orderId, QString folderPath);
    // Each order's work folder in one transaction: all are stored or, on an error, none. Answers the ids that no order
    // row has (nothing was stored for them).
    QCoro::Task<QList<qint64>> updateOrderFolderPaths(QList<std::pair<qint64, QString>> folderPaths);
    // Sets is_deleted; the number of rows changed (0 for an unknown id).
    QCoro::Task<int> markOrderDeleted(qint64 orderId);

    // The order joined with its client: id, sciezka_katalogu, numer_zlecenia,
    // nazwisko_osoby_zamawiajacej, opis_zlecenia, data_zlecenia, klient_id, klient_nazwa. Absent when
    // the order or its client does not exist.
    QCoro::Task<std::optional<engine::Row>> getOrderDirectoryMetadata(qint64 orderId);

private:
    DatabaseProvider m_database;
};

} // namespace quorvel::app
