#pragma once

#include "app/clients/dropped_items.h"
#include "app/ui/folder_drop/file_conflict_answer.h"
#include "engine/db/row.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QMimeData;

namespace quorvel::app {

// Copies the files dropped on a client's tile into the client's "_Docs" folder, which it never creates: one after
// another in the order of the drop, asking about each name already taken. Only regular files are opened: a named
// pipe, a socket or a device (or a link to one) is left out and named in the notice. A picture dropped as data is
// decoded while it is written, on the worker thread, and one that is refused (too large to decode, or no picture)
// is told in the words the other pictures are refused in. A failure stops the remaining items; what was saved before
// it is still reported. Messages and the dialog go through the hooks, so the rules run
// without a screen.
class ClientDocsDrop {
public:
    struct Hooks {
        // Whether the tile is still shown; nothing is asked or reported once it is gone.
        std::function<bool()> isShown;
        // The storage gate: false when the orders catalog cannot be written (it has explained why itself).
        std::function<QCoro::Task<bool>()> ensureStorageReady;
        // The configured root folder of the orders (FileManager::getConfiguredDirectoryPath).
        std::function<QCoro::Task<QString>()> configuredRoot;
        // Asks what to do with a taken name (the file-name conflict dialog).
        std::function<QCoro::Task<FileConflictAnswer>(QString fileName)> askConflict;
        // Told before the conflict dialog is shown (true) and after it has gone (false).
        std::function<void(bool open)> setConflictDialogOpen;
        // An error notice with the text; a success notice with its title and text.
        std::function<void(const QString &message)> showError;
        std::function<void(const QString &title, const QString &message)> showSuccess;
        // The time in milliseconds since the epoch, for items without a name.
        std::function<qint64()> nowMs;
    };

    // Handles one drop on the tile of `client` (its row), taking its items one at a time as it gets to them.
    // Completes when it has ended; errors are shown, not thrown.
    static QCoro::Task<> handle(engine::Row client, DroppedItems items, Hooks hooks);

    // Why the client's tile cannot take files, from the client's row and the disk alone: the client has no folder, its
    // folder is gone, or it has no "_Docs" folder. None when it can. A drop asks this before it reads its list of
    // files, which may be long, so that a refused drop never waits for it.
    static std::optional<QString> refusalOf(const engine::Row &client);
    // A drop refused for `message` (refusalOf): the storage gate first, as every drop passes it, then the notice.
    static QCoro::Task<> refuse(QString message, Hooks hooks);

    // The items of a drop, all read now (DroppedItems::of): each local file named by its list of addresses; without
    // any, the picture it carries as data, taken as it was sent (DroppedPicture: nothing is decoded here).
    static QList<DroppedItem> itemsOf(const QMimeData &mime);
    // Whether the drop may have items: it offers a list of addresses, or a picture as data. Looks at the types it
    // offers alone and reads none of its data, so a drag can ask at every target it crosses; which addresses are
    // local files is read once, at the drop.
    static bool carriesItems(const QMimeData &mime);

    // The notice text for a number of files saved in an order folder: the one-file text for fewer than 2, else the
    // counted one.
    static QString savedMessage(int count);
    // The same for files saved in a client's "_Docs" folder.
    static QString docsSavedMessage(int count);

    // How many left-out names a notice shows before it counts the rest.
    static constexpr int kSkippedNamesShown = 5;
    // The line that names what a drop left out as neither file nor folder: the first kSkippedNamesShown names
    // (without control characters, bytes that are not UTF-8 as U+FFFD) and how many more; empty for none.
    static QString skippedMessage(const QStringList &names);
};

} // namespace quorvel::app
