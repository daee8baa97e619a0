#pragma once

#include "engine/db/row.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class FileManager;
class OrderStore;

// Makes an order's folders again from its data when its stored work folder is gone: the order folder named by the
// current folder format, its configured subfolders and the work folder, inside the client's folder of the orders
// catalog; then stores the new work folder in the order's row. The database is written only once the folder exists.
class OrderDirectoryRecreation {
public:
    // What the folder names are made of, taken from the order's folder metadata.
    struct Names {
        QString clientName;
        QString orderNumber;
        QString ordererName;
        QString createdAt;
        QString description;
    };

    // The names for the metadata, or none when the client name, the number, the orderer or the creation time is
    // missing. A client name that is empty (or blank) in the metadata is taken from the row of `clients` (id, nazwa)
    // with the order's klient_id, when there is one; a client name still empty gives none too, so an order folder is
    // never made outside a client's folder.
    static std::optional<Names> namesFor(const engine::Row &metadata, const engine::Rows &clients = {});

    // The new work folder, stored in the order's row; none when the order, its client or its names are missing.
    // Failures of the folder creation (storage not usable, a name that cannot be a folder) and of the database reach
    // the caller.
    static QCoro::Task<std::optional<QString>> recreate(OrderStore &orders, FileManager &files, qint64 orderId,
                                                        engine::Rows clients);
};

} // namespace quorvel::app
