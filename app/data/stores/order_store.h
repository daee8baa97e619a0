#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_channel.h"
#include "engine/db/database.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// Creates and changes order rows (zlecenie): the insert with its defaults, a client's next order
// number, the single-column updates behind an order's controls, the general row update, the clearing
// of a deadline with its reminder, the marking of exported orders and the soft delete. No operation
// removes a row. Database errors reach the caller.
class OrderStore {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    explicit OrderStore(DatabaseProvider database,
                        engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance());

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
    // given), then asks the host to remove the order's reminder. A host without a reminders handler
    // is ignored; a database error reaches the caller.
    QCoro::Task<> updateDeadlineToNull(qint64 orderId, std::optional<QString> previousDeadline = std::nullopt);

    // Writes every key of the row as a column of the order whose id is the row's `id`; the number of
    // rows changed.
    QCoro::Task<int> update(engine::Row row);
    // One statement for the whole list; an empty list does not touch the database.
    QCoro::Task<> markOrdersIncludedInStatement(QList<qint64> orderIds);

    // The soft delete: renames the order's folder with "_DELETED" (made again from the order's data when it is
    // missing; left alone when it lies outside the orders catalog), then sets is_deleted. A failing rename reaches
    // the caller and leaves the order as it was. The number of rows changed (0 for an unknown id).
    QCoro::Task<int> deleteOrder(qint64 orderId);

    // The order joined with its client: id, sciezka_katalogu, numer_zlecenia,
    // nazwisko_osoby_zamawiajacej, opis_zlecenia, data_zlecenia, klient_id, klient_nazwa. Absent when
    // the order or its client does not exist.
    QCoro::Task<std::optional<engine::Row>> getOrderDirectoryMetadata(qint64 orderId);

private:
    QCoro::Task<> removeReminder(qint64 orderId);
    // The work folder the soft delete renames: the stored one when it exists, else the order's folders made again
    // from its data (and the new path stored). Absent when the data is incomplete or the folders cannot be made.
    QCoro::Task<std::optional<QString>> ensureOrderDirectoryForDeletion(qint64 orderId, QString storedPath);

    DatabaseProvider m_database;
    engine::MethodChannel m_remindersChannel;
};

} // namespace quorvel::app
