#pragma once

#include "engine/db/database.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace quorvel::app {

// Clients (klient) and the people who order on their behalf (osoba_zamawiajaca), and the two client
// figures read from the orders: whether a client has any and the mean rating of its orders.
// Database errors reach the caller; the name lookups answer "Unknown Client" for a missing row.
class ClientStore {
public:
    using DatabaseProvider = std::function<QCoro::Task<std::shared_ptr<engine::Database>>()>;

    explicit ClientStore(DatabaseProvider database);

    // False, writing nothing, when a client of exactly this name exists (letter case counts).
    QCoro::Task<bool> insertClient(QString name, QString logoPath, QString directoryPath);
    // The clients that are not hidden, in storage order.
    QCoro::Task<engine::Rows> getClients();
    // The same read, on the database's thread inside a job of its own (a read that goes with others).
    static engine::Rows readClients(engine::SqlExecutor &executor);
    // Every client, hidden ones too, with all columns, in storage order.
    QCoro::Task<engine::Rows> getAllClients();
    // The id of the newest client of exactly this name, or none.
    QCoro::Task<std::optional<qint64>> getClientIdByName(QString name);
    // Writes the editable company data (client_columns::kEditableColumns) that the row holds into the client of the
    // row's id; other keys of the row are not written. Answers the number of rows changed (0 when the row holds no
    // editable column or no client has that id).
    QCoro::Task<int> updateClient(engine::Row row);
    QCoro::Task<QString> getClientName(qint64 clientId);
    QCoro::Task<> updateClientVisibility(qint64 clientId, bool hidden);
    // Soft-deleted orders count.
    QCoro::Task<bool> hasOrders(qint64 clientId);
    // Whether a client, or an orderer, of this id exists.
    QCoro::Task<bool> clientExists(qint64 clientId);
    QCoro::Task<bool> ordererExists(qint64 ordererId);
    // Mean rating over the client's orders, soft-deleted ones included; orders without a rating are
    // left out. 0.0 when there is nothing to average.
    QCoro::Task<double> getClientAverageRating(qint64 clientId);
    // Its statement, read off the index of the rated orders; it binds the client id.
    static QString averageRatingSql();

    // The client's orderers: id, nazwisko, klient_id.
    QCoro::Task<engine::Rows> queryRows(qint64 clientId);
    QCoro::Task<QString> getOrdererName(qint64 ordererId);
    // Finds the client's orderer by the trimmed name, ignoring the case of ASCII letters, or inserts
    // one; a found orderer takes the new spelling and keeps its id.
    QCoro::Task<qint64> upsertOrderer(QString name, qint64 clientId);
    QCoro::Task<int> deleteOrderer(qint64 ordererId);
    // Deletes the client's orderer of that name unless an order of the client (deleted ones too)
    // still names it exactly.
    QCoro::Task<> deleteOrdererIfUnused(QString name, qint64 clientId);

private:
    DatabaseProvider m_database;
};

} // namespace quorvel::app
