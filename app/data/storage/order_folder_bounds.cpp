#include "app/data/storage/order_folder_bounds.h"

#include "app/data/storage/path_guard.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::app {

namespace {
bool isFolderName(const QString &name)
{
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
}
} // namespace

OrderFolderBounds::OrderFolderBounds(QString catalog) : m_catalog(std::move(catalog)) {}

bool OrderFolderBounds::allowsRename(const QString &from, const QString &to)
{
    if (m_catalog.isEmpty() || from.isEmpty() || to.isEmpty())
        return false;
    // Compared as written: a folder named through "." or ".." is refused, never cleaned into another one.
    const int fromCut = from.lastIndexOf(QLatin1Char('/'));
    const int toCut = to.lastIndexOf(QLatin1Char('/'));
    if (fromCut <= 0 || toCut <= 0)
        return false;
    const QString holder = from.left(fromCut);
    if (to.left(toCut) != holder || !isFolderName(from.mid(fromCut + 1)) || !isFolderName(to.mid(toCut + 1)))
        return false;
    const auto known = m_holders.constFind(holder);
    if (known != m_holders.constEnd())
        return *known;
    if (QDir::cleanPath(holder) != holder) {
        m_holders.insert(holder, false);
        return false;
    }
    const bool inside = PathGuard::depthInside(holder, m_catalog) >= 1;
    m_holders.insert(holder, inside);
    return inside;
}

} // namespace quorvel::app
