#pragma once

#include "app/clients/client_docs_drop.h"
#include "app/ui/snack/snack_bar_type.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

// Copies a dropped batch of files and folders into a folder of an order, and words the outcome: the copy that card
// drops and the files panel share. The items are taken one after another in the order of the drop; a name already
// taken in the folder is settled by asking (the conflict dialog), a folder is copied with everything in it, and the
// first failure ends the batch with what was copied before it kept.
class DroppedBatchCopy {
public:
    struct Hooks {
        // Where an item whose name is taken goes: the full path to write it to, or none to leave it out (the batch
        // then counts as cancelled). Asked with the destination folder and the item's name.
        std::function<QCoro::Task<std::optional<QString>>(QString destination, QString name)> resolveConflict;
        // Whether whoever dropped is still there; asked before and after each question. None: always.
        std::function<bool()> isStillThere;
    };

    struct Outcome {
        int copied = 0;
        // A conflict was answered with cancel (or not answered).
        bool cancelled = false;
        // What ended the batch early, when something did.
        std::optional<QString> error;
        // The one who dropped went away while it ran; nothing is to be reported.
        bool abandoned = false;
    };

    // A notice to show for an outcome.
    struct Notice {
        SnackBarType kind = SnackBarType::info;
        QString title;
        QString message;
        bool operator==(const Notice &) const = default;
    };

    // Copies the batch into `destination`. Items without a path, whose path names nothing any more or whose name is
    // empty are left out; so are the names "." and "..", which would not name an entry inside the folder.
    static QCoro::Task<Outcome> copyBatch(QString destination, QList<DroppedItem> items, Hooks hooks);

    // The notice for a finished batch: the saved notice with the count when something was copied, "Upload
    // cancelled" when nothing was and a conflict was cancelled, otherwise the general failure.
    static Notice noticeFor(const Outcome &outcome);

    // Copies one item to `target`: a folder recursively (merged into a folder there), a file replacing a file there.
    // Throws std::runtime_error on failure, also when an entry of the other kind stands at the target.
    static void copyItem(const QString &source, const QString &target);
    // Creates `destination` with missing parents and copies the source folder's entries into it, links not followed:
    // files replace files, folders are copied the same way, a link becomes a new link pointing where it points.
    // Nothing happens when the source folder does not exist. Throws std::runtime_error on failure.
    static void copyDirectoryRecursively(const QString &source, const QString &destination);

    // Where a drop into `targetFolder` lands: the accessible root joined with the target folder's path relative to
    // the configured root, normalised; the target folder itself when it lies outside the configured root (or the
    // relative path cannot be formed).
    static QString resolveDestinationRoot(const QString &configuredRoot, const QString &targetFolder,
                                          const QString &accessibleRoot);
};

} // namespace quorvel::app
