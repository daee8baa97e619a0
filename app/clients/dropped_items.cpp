#include "app/clients/dropped_items.h"

#include "app/core/native_path.h"
#include "app/ui/folder_drop/dropped_uri_list.h"

#include <QMimeData>
#include <QUrl>

namespace quorvel::app {

DroppedItems::DroppedItems(QList<DroppedItem> items) : m_items(std::move(items)), m_size(m_items.size()) {}

DroppedItems DroppedItems::of(const QMimeData &mime)
{
    if (mime.hasFormat(DroppedUriList::kMimeType)) {
        DroppedItems items;
        // The one read of the list: its bytes, as the sender gave them.
        items.m_uriList = mime.data(DroppedUriList::kMimeType);
        items.m_size = DroppedUriList::countLocalFiles(items.m_uriList);
        if (items.m_size > 0)
            return items;
    }
    if (std::optional<DroppedPicture> picture = DroppedPicture::takeFrom(mime))
        return DroppedItems({DroppedItem{QString(), std::nullopt, std::move(picture)}});
    return DroppedItems();
}

std::optional<DroppedItem> DroppedItems::next()
{
    if (m_nextItem < m_items.size())
        return m_items.at(m_nextItem++);
    if (m_uriList.isEmpty())
        return std::nullopt;
    const QUrl url = DroppedUriList::nextLocalFile(m_uriList, m_nextLine);
    if (url.isEmpty())
        return std::nullopt;
    return DroppedItem{NativePath::fromUrl(url), std::nullopt, std::nullopt};
}

QList<DroppedItem> DroppedItems::rest()
{
    QList<DroppedItem> items;
    while (std::optional<DroppedItem> item = next())
        items.append(std::move(*item));
    return items;
}

} // namespace quorvel::app
