#pragma once

#include <QHash>
#include <QString>

namespace quorvel::app {

// Where an order folder may be renamed: only within the folder that holds it, and only when that folder lies inside
// the orders catalog (a client folder or below), so that no stored path, however it was changed, turns a rename on
// the catalog itself or on a folder elsewhere. Remembers the holding folders it has checked.
class OrderFolderBounds {
public:
    explicit OrderFolderBounds(QString catalog);

    // True when `from` and `to` are two names (neither empty, "." nor "..") in the same folder, and that folder lies
    // inside the catalog, compared with links resolved.
    bool allowsRename(const QString &from, const QString &to);

private:
    QString m_catalog;
    QHash<QString, bool> m_holders;
};

} // namespace quorvel::app
