#pragma once

#include <QList>
#include <QString>

namespace quorvel::app {

// One entry of an order's folder as the files panel lists it.
struct OrderFileEntry {
    QString path;
    // The entry's base name.
    QString name;
    bool isDirectory = false;
    // Bytes; 0 for a folder.
    qint64 size = 0;

    bool operator==(const OrderFileEntry &) const = default;
};

using OrderFileEntries = QList<OrderFileEntry>;

} // namespace quorvel::app
