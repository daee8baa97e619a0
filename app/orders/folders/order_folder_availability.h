#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QFuture>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace quorvel::app {

class FileManager;
class OrderStore;
class SettingsStore;

// Makes sure an order's work folder is there before a feature of the order screens works in it: a stored folder that
// exists is used, a missing one is made again from the order's data when its order folder is still there (or no
// folder was ever stored), and the new path is stored and written into the screen's rows. When the folder cannot be
// had, the missing-folder dialog says so and shows where a folder of the order folder's name lies in the orders
// catalog now. Also opens an order's folder, or a folder of its files panel, in the file manager (or Adobe Bridge).
//
// Each screen owns one, made with its variant. Everything runs on the UI event loop; notices and dialogs are left out
// once the widget they were asked for is gone, and the screen's rows are left alone once this object is.
class OrderFolderAvailability : public QObject {
    Q_OBJECT
public:
    enum class Variant { ordersScreen, commandCenter };

    // What a caller does in the folder, which decides the message for an order that never had one.
    enum class FolderUse {
        // Card drops and the thumbnail's region capture: files are saved there.
        saveFiles,
        // Opening the folder, the files panel and its breadcrumbs.
        open,
    };

    struct Options {
        Variant variant = Variant::ordersScreen;
        // Orders screen: the screen's visible clients (id, nazwa), where a client name that the database gives empty
        // is looked up. None: the database's name alone.
        std::function<engine::Rows()> clients;
        // Writes a column of an order into the screen's own lists once the row handed in has it (the orders screen:
        // its synchronizeOrderField). None: only the row handed in changes.
        std::function<void(qint64 orderId, const QString &column, const QVariant &value)> synchronizeOrderField;
    };

    // The stores and the folder tree outlive this object.
    OrderFolderAvailability(OrderStore &orders, SettingsStore &settings, FileManager &files, Options options,
                            QObject *parent = nullptr);

    // Archived orders (is_finish) have no folder to work in: the archive check found it gone.
    static bool isOrderArchived(const engine::Row &row);
    // The missing-folder dialog's message: the folder is gone from where it was when the order has a stored path,
    // else the order has no folder, in the words of the use.
    static QString missingDirectoryMessage(const engine::Row &row, FolderUse use);
    // The name the catalog search looks for: the name of the stored work folder's parent (the order folder); none
    // for an empty path or one without a parent.
    static std::optional<QString> searchNameFor(const QString &storedPath);

    // A work folder of the order that exists, or none: none for an archived order; the folder made again when no
    // path is stored or when only the work folder is gone; the stored one when it exists; none when its order
    // folder is gone too (moved away).
    QCoro::Task<std::optional<QString>> ensureOrderDirectoryAvailable(std::shared_ptr<OrderEntry> order);
    // Makes the order's folders again from its data (current folder format), stores the new work folder and writes it
    // into the row handed in and the screen's lists. None when the order has no id, its data is incomplete (no
    // client name among them) or the folders cannot be made; failures are written to the console.
    QCoro::Task<std::optional<QString>> recreateOrderDirectory(std::shared_ptr<OrderEntry> order);
    // The first folder named exactly `name` (case counts) found walking the orders catalog, links not followed; none
    // for an empty name, a missing catalog or no match.
    QCoro::Task<std::optional<QString>> findOrderRootInCatalog(QString name);

    // The missing-folder dialog over `context`, which searches the catalog for the order folder's name while it is
    // open; completes when it is closed. Nothing is shown when `context` is null.
    QCoro::Task<> showMissingDirectoryDialog(QWidget *context, QString message, std::shared_ptr<OrderEntry> order,
                                             QString title);
    // ensureOrderDirectoryAvailable; when it gives none, the missing-folder dialog with the message for `use` and
    // the given title, completing once it is closed.
    QCoro::Task<std::optional<QString>>
    ensureOrderDirectoryOrShowDialog(QWidget *context, std::shared_ptr<OrderEntry> order, FolderUse use, QString title);

    // The card's folder action: an archived order gets the archive notice; otherwise the work folder (made again
    // when it can be) opens as its order folder, or the missing-folder dialog explains why it cannot.
    QCoro::Task<> openOrderDirectoryForOrder(QWidget *context, std::shared_ptr<OrderEntry> order);
    // Opens the folder (openExact: exactly that folder, else a work folder of the catalog opens as its order folder);
    // a failure gives an error notice.
    QCoro::Task<> openOrderDirectory(QWidget *context, QString path, bool openExact = false);
    // A breadcrumb of the files panel: the order's folder is made sure of as for the card's folder action, then the
    // crumb's own folder opens.
    QCoro::Task<> openOrderDirectoryFromBreadcrumb(QWidget *context, std::shared_ptr<OrderEntry> order, QString folder);

private:
    // Ends with the search's result; a search without a name has already ended with none.
    QFuture<std::optional<QString>> startCatalogSearch(const std::optional<QString> &name);
    // The archive notice, or the missing-folder dialog, before a folder of the order opens; the work folder or none.
    QCoro::Task<std::optional<QString>> folderForOpening(QWidget *context, std::shared_ptr<OrderEntry> order);
    engine::Rows fallbackClients() const;

    OrderStore &m_orders;
    SettingsStore &m_settings;
    FileManager &m_files;
    Options m_options;
};

} // namespace quorvel::app
