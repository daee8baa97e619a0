#pragma once

#include "app/clients/dropped_picture.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class QMimeData;

namespace quorvel::app {

// One item of a drop: a path in the file system (in NativePath's form, so a name that is not UTF-8 keeps its bytes),
// and for a file that exists only in the drop, its bytes, or the picture it carries as data (saved as PNG once it
// decodes).
struct DroppedItem {
    QString path;
    std::optional<QByteArray> bytes;
    std::optional<DroppedPicture> picture;
};

// The items of one drop, taken from it once, when it is dropped, and handed out in the drop's order as the copying
// gets to them. A list of addresses stays the bytes it came as: a line becomes an item only when its turn comes, so a
// drop of a million paths costs its bytes and one pass over them (to count the files), never a million addresses,
// and what a drop that stops early never reaches is never read. Made from a list of items, it hands those out.
class DroppedItems {
public:
    DroppedItems() = default;
    // Implicit: a list of items is a drop's items.
    DroppedItems(QList<DroppedItem> items);

    // The items of a drop: each local file its list of addresses names; without any, the picture it carries as data,
    // taken as it was sent (DroppedPicture: nothing is decoded here).
    static DroppedItems of(const QMimeData &mime);

    // How many items there are in all, handed out or not.
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // The next item, none after the last.
    std::optional<DroppedItem> next();
    // The items not handed out yet, all read now.
    QList<DroppedItem> rest();

private:
    QList<DroppedItem> m_items;
    qsizetype m_nextItem = 0;
    QByteArray m_uriList;
    qsizetype m_nextLine = 0;
    qsizetype m_size = 0;
};

} // namespace quorvel::app
