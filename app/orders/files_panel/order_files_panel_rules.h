#pragma once

#include "app/orders/files_panel/order_file_entry.h"

#include <QString>

#include <optional>

namespace quorvel::app {

// The files panel's rules, apart from its widgets: the order of the listing, the size texts, which folders the
// panel may show, its breadcrumbs, and where the keys move the selection and the listing scrolls. The rows have a
// fixed extent, so paging and scrolling are computed without measuring anything.
class OrderFilesPanelRules {
public:
    static constexpr int kRowExtent = 55;
    static constexpr int kRowContent = 54;
    static constexpr int kListPadding = 8;
    static constexpr int kScrollMargin = 8;
    // The page of the page keys while the listing has no height yet.
    static constexpr int kDefaultPage = 6;

    // Folders before files, each group by the lower-cased names compared code unit by code unit.
    static void sortEntries(OrderFileEntries &entries);
    // "0 B" below one byte; otherwise the value divided by 1024 while it is at least 1024 and the unit is below TB,
    // with no decimals at 10 and above or in bytes, else one decimal: 512 B, 1.5 KB, 10 KB, 2.5 MB.
    static QString formatFileSize(qint64 bytes);

    // The folder the panel opens on: the order folder that holds the work folder, or the work folder itself when it
    // has no parent.
    static QString panelRoot(const QString &workFolder);
    // The folder normalised when it is the root or lies inside it; none otherwise (the panel stays where it is).
    static std::optional<QString> acceptedFolder(const QString &folder, const QString &root);

    // One crumb of the breadcrumbs: its text and the folder it stands for.
    struct Crumb {
        QString label;
        QString folder;
        bool operator==(const Crumb &) const = default;
    };
    // The root (its name, or its whole path when it has none), then one crumb per segment of the current folder
    // below it.
    static QList<Crumb> breadcrumbs(const QString &root, const QString &current);

    // Whole rows that fit in the visible height, at least 1 and at most `count`; kDefaultPage before layout.
    static int pageSize(int visibleHeight, int count);
    // The row a navigation key (arrows, page keys, Home, End) selects, before clamping; none for an empty listing
    // or another key. `visibleHeight` is 0 or less while the listing has not been laid out.
    static std::optional<int> keyTarget(int key, std::optional<int> selected, int count, int visibleHeight);
    // Whether the panel takes the key (every navigation key and Space, also when it does nothing).
    static bool isPanelKey(int key);
    // The scroll offset that brings the row into view with a margin of 8 pixels, clamped to [0, maxOffset]; none
    // when it is in view already.
    static std::optional<int> scrollTarget(int index, int offset, int visibleHeight, int maxOffset);

    // What a row shows before its name.
    enum class Picture { folder, image, tile };
    static Picture pictureOf(const OrderFileEntry &entry);
    // The text of a file's tile: its extension upper-cased without the dot, or "FILE" without one.
    static QString tileLabel(const QString &name);
};

} // namespace quorvel::app
