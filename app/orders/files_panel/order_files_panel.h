#pragma once

#include "app/clients/client_docs_drop.h"
#include "app/orders/files_panel/order_file_entry.h"
#include "app/orders/thumbnail/thumbnail_decode_queue.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QStackedLayout;
class QToolButton;

namespace quorvel::app {

class LoadingRing;
class OrderBreadcrumbBar;
class OrderFileList;

// The files panel: a keyboard-driven browser of one order's folder. A header with the "Up" button and the title,
// the breadcrumbs, and the listing of the current folder (folders first), which takes dropped files into the folder
// shown. The panel never shows a folder outside the one it opened on. What it cannot do itself (opening a file,
// the preview, the file manager, copying a drop, closing) it asks of its owner through the actions.
class OrderFilesPanel : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // A double tap on a file.
        std::function<void(const QString &path)> openFile;
        // Space with a file selected.
        std::function<void(const QString &path)> togglePreview;
        // A single tap on a breadcrumb: its folder in the file manager.
        std::function<void(const QString &folder)> openFolderInFileManager;
        // Copies a drop into the folder shown; the panel is busy until it completes.
        std::function<QCoro::Task<>(QList<DroppedItem> items, QString folder)> handleDrop;
        // Whether the panel's drop zone is the top one; drags and drops do nothing otherwise.
        std::function<bool()> isDropZoneActive;
        // "Up" at the root.
        std::function<void()> close;
    };

    OrderFilesPanel(QString root, Actions actions, QWidget *parent = nullptr);

    // What the panel asks of its owner; replaces those given at construction.
    void setActions(Actions actions) { m_actions = std::move(actions); }

    const QString &root() const { return m_root; }
    const QString &currentFolder() const { return m_current; }
    // The entries last shown; empty until a listing arrives.
    const OrderFileEntries &lastListing() const;
    std::optional<int> selectedIndex() const;
    std::optional<QString> selectedFile() const;
    bool isLoading() const { return m_loading; }
    // The text shown in place of the list (the failure or the empty folder); empty otherwise.
    QString statusText() const;
    bool isDropHovered() const { return m_dropHover; }
    bool isDropBusy() const { return m_dropBusy; }
    OrderFileList *list() const { return m_list; }
    OrderBreadcrumbBar *breadcrumbs() const { return m_breadcrumbs; }
    QToolButton *upButton() const { return m_up; }

    // Shows the folder when it is the root or inside it (cleared selection, a new listing); ignores it otherwise.
    void setCurrentPath(const QString &folder);
    void setSelection(int index);
    // The "Up" button: at the root the panel closes, otherwise the parent folder is shown.
    void goUp();
    // Lists the current folder again; only the latest listing is shown, and the decodes of row pictures that earlier
    // listings queued are dropped (also when the panel goes).
    void reload();
    // After the panel's first frame: the listing asks for the focus unless it has it.
    void requestPanelFocus();
    // A drop of these items on the listing.
    void handlePanelDrop(QList<DroppedItem> items);

signals:
    // A listing arrived (or failed) and is shown.
    void listingShown();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildListingArea();
    void refreshHeader();
    QCoro::Task<> loadListing(QString folder, int generation);
    void loadThumbnails(const QStringList &paths, int generation);
    QCoro::Task<> runDrop(QList<DroppedItem> items);
    void setDropHover(bool hover);
    void setDropBusy(bool busy);
    void openRow(int index);

    QString m_root;
    QString m_current;
    Actions m_actions;
    int m_generation = 0;
    // The row pictures' decodes of the latest listing.
    ThumbnailDecodeQueue::Batch m_thumbnails;
    bool m_loading = false;
    bool m_failed = false;
    bool m_dropHover = false;
    bool m_dropBusy = false;
    bool m_focusAsked = false;
    QToolButton *m_up = nullptr;
    OrderBreadcrumbBar *m_breadcrumbs = nullptr;
    QWidget *m_listingArea = nullptr;
    QStackedLayout *m_states = nullptr;
    LoadingRing *m_progress = nullptr;
    QLabel *m_message = nullptr;
    OrderFileList *m_list = nullptr;
    QWidget *m_overlay = nullptr;
};

} // namespace quorvel::app
