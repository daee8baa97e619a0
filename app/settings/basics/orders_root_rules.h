#pragma once

#include <QString>

// Which root folder a folder picked with "Select path to Orders directory" stands for. New client and order folders
// are made in the root joined with the catalog name, so a pick of the orders folder itself must not become the root:
// its folders would then go one level deeper, apart from the client folders already in it.
namespace quorvel::app::orders_root_rules {

// What the disk says about the picked folder.
struct PickedFolder {
    QString path;
    // One of the register's client folders lies directly in it.
    bool holdsClientFolders = false;
    // One of them lies in the folder of the catalog's name inside it (the picked folder is a root as it stands).
    bool catalogInsideHoldsClientFolders = false;
};

// The root to store: the picked folder's parent when the picked folder is named exactly like the catalog (an empty
// name: the default one), holds the register's client folders, has none in a catalog folder of its own, and is
// what joining its parent and the catalog name gives (as the orders-folder move takes a copy it finds); otherwise the
// picked folder itself.
QString ordersRoot(const PickedFolder &picked, const QString &catalogName);

} // namespace quorvel::app::orders_root_rules
