#pragma once

#include "app/orders/orders_screen/order_entry.h"
#include "app/ui/folder_drop/file_conflict_answer.h"
#include "app/ui/snack/snack_bar_type.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QMimeData;
class QWidget;

namespace quorvel::app {

class FileManager;
class OrderFolderAvailability;
class SettingsStore;
class StorageHealthService;

// Files and folders dropped onto an order, on its card in either order screen or into its files panel, copied into
// the order's folder on disk: one item after another in the order of the drop, a taken name settled by the file-name
// conflict dialog (replace, save under a prefix with a unique name, or skip), a dropped folder copied with everything
// in it (merged into a folder of the same name on replace), and one notice for the batch.
//
// Folder work stays inside the orders catalog: a destination that does not lie in a client folder of the catalog is
// refused, nothing is written through a link that stands where a folder goes, and a folder is never copied into
// itself or replaced by itself.
//
// A value over the stores, cheap to make; everything runs on the UI event loop and the copying on disk threads.
// Dialogs and notices go over the widget handed in and are left out once it is gone.
class OrderFolderDrop {
public:
    // How a batch ended: what was copied, whether a conflict was answered with cancel, whether a failure ended it
    // (what was copied before the failure stays; the item it failed on leaves nothing) and its cause in the
    // interface's language (empty when it is none the program names), and what was left out as neither file nor
    // folder (a named pipe, a socket, a device, or a link to one; a dropped folder's entries by their path from the
    // folder's name).
    struct BatchOutcome {
        int copied = 0;
        bool cancelled = false;
        bool failed = false;
        QString cause;
        QStringList skipped;
    };

    // What a batch asks about a name taken in its destination folder.
    using ConflictAsker = std::function<QCoro::Task<FileConflictAnswer>(QString name)>;

    struct Stores {
        SettingsStore &settings;
        FileManager &files;
        StorageHealthService &storageHealth;
    };

    // The widgets a drop speaks through; by default the file-name conflict dialog and the top notice.
    struct Hooks {
        // Asks over `context` what to do with a taken name; a context that is gone answers cancel.
        std::function<QCoro::Task<FileConflictAnswer>(QPointer<QWidget> context, QString name)> askConflict;
        // A notice over `context`, only called while it is there.
        std::function<void(QWidget *context, QString title, QString message, SnackBarType kind)> notify;
    };

    // folders: the orders screen's folder availability, through which a card drop finds or makes again the order's
    // work folder (or explains in the missing-folder dialog why there is none). None: the command center's way, the
    // stored work folder as it is.
    explicit OrderFolderDrop(Stores stores, OrderFolderAvailability *folders = nullptr, Hooks hooks = {});

    // ---- rules ----

    // The folder a card drop lands in: for a file, its folder; a path without a folder, unchanged; when the catalog
    // name is not empty and the path of the folder's parent contains it, the parent (the order folder that holds the
    // work folder); otherwise the folder itself.
    static QString determineDropTargetRoot(const QString &workFolder, const QString &catalogName);
    // The target folder reached through the accessible root: its path relative to the configured root joined to the
    // accessible root; the target itself when it lies outside the configured root or there is none.
    static QString resolveDestinationRoot(const QString &configuredRoot, const QString &targetFolder,
                                          const QString &accessibleRoot);
    // The local paths a drop carries (its file URLs), in their order, in NativePath's form.
    static QStringList droppedPaths(const QMimeData &mime);

    // Copies the folder's tree into `destination` (made with its parents when missing, merged into when there):
    // files replace files of the same name, folders are copied by the same steps, links become links to where they
    // point. Names are read as bytes (a name that is not UTF-8 is copied too) and cleaned as every dropped name
    // (DropFileNames::droppedFileName). Pipes, sockets and devices, and links to them, are never opened: they are
    // left out and added to `skipped` as `shownAs` (by default the folder's name) + "/" + their path in the folder.
    // A missing source copies nothing; a destination that is the source copies nothing. Throws FileSystemError when
    // the destination lies inside the source, when a folder of the tree meets a file or a link where it goes, or
    // when the disk refuses.
    static void copyDirectoryRecursively(const QString &source, const QString &destination,
                                         QStringList *skipped = nullptr, const QString &shownAs = QString());

    // Copies the dropped items into the destination folder under their cleaned names (DropFileNames::droppedFileName):
    // an item whose path is empty or names nothing, or that has no name, is skipped; one that is neither file nor
    // folder is never opened and is added to the outcome's skipped names; a taken name is asked about (cancel skips
    // the item and marks the batch cancelled). Paths are in NativePath's form.
    // A failure ends the batch, is written to the console as "Error saving dropped files for order " + orderLabel
    // and marks it failed. Never throws.
    static QCoro::Task<BatchOutcome> copyBatch(QString destinationFolder, QStringList paths, ConflictAsker ask,
                                               QString orderLabel);

    // ---- with dialogs and notices ----

    // The batch copied into `destinationFolder` with the conflict dialog over `context`, then its notice over it:
    // saved (with the count), cancelled, or the general error. A destination that is not a folder in a client folder
    // of the orders catalog is refused with the access notice. This is the copy of drops into the files panel
    // (orderLabel "panel") as well as of card drops (the order's id).
    QCoro::Task<BatchOutcome> copyIntoFolder(QWidget *context, QString destinationFolder, QStringList paths,
                                             QString orderLabel = QStringLiteral("panel")) const;

    // The folder a drop for `targetFolder` is written to: reached through the access of the configured root (the
    // access notice when refused) and made when missing. None after a notice.
    QCoro::Task<std::optional<QString>> destinationFor(QWidget *context, QString targetFolder) const;

    // A drop on an order's card: the storage gate, the order's work folder (orders screen: found or made again, the
    // missing-folder dialog titled "Unable to save" otherwise; command center: the stored one, a notice when there is
    // none), archived orders ignored, the catalog rule for the target folder, then copyIntoFolder. Completes when
    // the batch is handled; its outcome (nothing copied when it ended early).
    QCoro::Task<BatchOutcome> handleCardDrop(QWidget *context, std::shared_ptr<OrderEntry> order,
                                             QStringList paths) const;

    // The notice of a finished batch, naming what was left out below its text (alone, as an error, when nothing
    // else happened).
    void showOutcome(QWidget *context, const BatchOutcome &outcome) const;

private:
    // The asynchronous entries at work, each on its own copy of the value.
    static QCoro::Task<std::optional<QString>> destinationWith(OrderFolderDrop drop, QPointer<QWidget> context,
                                                               QString targetFolder);
    static QCoro::Task<BatchOutcome> copyIntoFolderWith(OrderFolderDrop drop, QPointer<QWidget> context,
                                                        QString destinationFolder, QStringList paths,
                                                        QString orderLabel);
    static QCoro::Task<BatchOutcome> handleCardDropWith(OrderFolderDrop drop, QPointer<QWidget> context,
                                                        std::shared_ptr<OrderEntry> order, QStringList paths);
    void notifyError(QWidget *context, const QString &message) const;

    Stores m_stores;
    QPointer<OrderFolderAvailability> m_folders;
    bool m_repairsFolders;
    Hooks m_hooks;
};

} // namespace quorvel::app
