#pragma once

#include "app/orders/files_panel/order_file_entry.h"
#include "app/orders/thumbnail/thumbnail_image.h"

#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {

// Reading an order's folder for the files panel, off the UI thread (on the pool for disk work that may hang).
class OrderDirectoryListing {
public:
    static constexpr int kDecodeSize = 64;

    // The folder's direct entries, sorted for the panel (folders first): links are listed, not followed, while
    // whether an entry is a folder and its size are read through a link to its target. A missing folder gives an
    // empty list; a folder that cannot be read throws std::runtime_error.
    static OrderFileEntries listEntries(const QString &folder);
    static QCoro::Task<OrderFileEntries> loadOrderDirectoryEntries(QString folder);

    // What a row asks for its picture of an image file: 64 by 64 pixels, cropped to fill (the panel decodes it
    // through ThumbnailDecodeQueue).
    static ThumbnailRequest thumbnailRequest(const QString &path);

    // A seam for tests: what loadOrderDirectoryEntries lists with (it may throw); an empty function restores
    // listEntries.
    using Lister = std::function<OrderFileEntries(const QString &folder)>;
    static void setListerForTests(Lister lister);
};

} // namespace quorvel::app
