#pragma once

#include "app/clients/client_docs_drop.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/orders/folders/order_folder_drop.h"
#include "app/orders/orders_screen/order_entry.h"

#include <QObject>
#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;

namespace quorvel::app {

class BottomSheet;
class DropZoneManager;
class OrderFilesPanel;
class QuickLookService;

// An order screen's way to its orders' files: it opens the files panel of an order as a modal sheet over the screen
// (0.77 of the window's height; a tap beside it or a drag down closes it), copies files dropped on the panel into the
// folder it shows, opens files with their default application and keeps the screen's record of an open quick-look
// preview. Each screen owns one, made with its variant; it gives the keyboard back to its open panel when a
// preview closes.
//
// Every screen hears the host's previewClosed (the process's QuickLookService passes it to all of them), so no
// screen keeps a preview marked open after it has gone.
class OrderFilesPanelLauncher : public QObject {
    Q_OBJECT
public:
    static constexpr double kHeightFactor = 0.77;
    static constexpr int kFocusRetryMs = 60;
    using Variant = OrderFolderAvailability::Variant;

    // All outlive the launcher.
    struct Services {
        OrderFolderAvailability &folders;
        // What a drop into the panel copies through.
        OrderFolderDrop::Stores stores;
        DropZoneManager &dropZones;
        QuickLookService &quickLook;
        // Opens a file with its default application; false when that did not succeed. None: the desktop's.
        std::function<bool(const QString &path)> openWithDefaultApplication;
    };

    OrderFilesPanelLauncher(Services services, Variant variant, QObject *parent = nullptr);
    // An open panel goes with its screen.
    ~OrderFilesPanelLauncher() override;

    // Shows the order's files panel over `context`'s window and completes once it has closed. An archived order
    // gets the archive notice and an order without a usable folder the missing-folder dialog instead.
    QCoro::Task<> openOrderFilesPanel(QWidget *context, std::shared_ptr<OrderEntry> order);
    // Copies a drop on the panel into `folder` (the folder it shows) and reports the outcome over the panel.
    QCoro::Task<> handleOrderPanelDrop(QPointer<QWidget> panelContext, std::shared_ptr<OrderEntry> order,
                                       QList<DroppedItem> batch, QString folder);

    // Space on a file: closes the preview when one is open, else opens one of the file.
    void toggleOrderPreview(QWidget *context, const QString &path);
    // A preview of the file by the host; where the host has none, the file opens with its default application.
    QCoro::Task<> openOrderPreview(QWidget *context, QString path);
    QCoro::Task<> closeOrderPreview();
    // Opens the file with its default application; a missing file or a failure gives an error notice.
    void openOrderFile(QWidget *context, const QString &path);
    // The notice for a path that is no regular file: not found when nothing is there, else that it is no regular file
    // (a pipe, a socket, a device).
    static QString notAFileText(const QString &path);
    // Command center: the open panel's listing takes the keyboard again after the next frame (and once more 60 ms
    // later when it has not got it).
    void restorePanelFocus();

    bool isPreviewOpen() const { return m_previewOpen; }
    // The open panel, or null.
    OrderFilesPanel *panel() const;
    BottomSheet *sheet() const;

signals:
    // A panel has been put on the screen.
    void panelOpened(OrderFilesPanel *panel);

private:
    // Puts the panel on `window` in its sheet over a dimmed barrier, with its zone on top of the drop zones.
    BottomSheet *showPanel(QWidget *window, std::shared_ptr<OrderEntry> order, QString root);
    void handlePreviewClosed();
    bool openWithDefaultApplication(const QString &path) const;

    Services m_services;
    Variant m_variant;
    bool m_previewOpen = false;
    QPointer<OrderFilesPanel> m_panel;
    QPointer<BottomSheet> m_sheet;
};

} // namespace quorvel::app
