#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace quorvel::app {

class ClientStore;
class DeadlineAlertService;
class FileManager;
class OrderLifecycle;
class OrderNotes;
class OrdersCardScreenState;
class OrderStore;
class StorageHealthService;

// The changes an order card makes to one field of its order: the deadline, the orderer (with the work folder renamed
// after them), the stored total and the description. Each writes the order's row and then brings the screen's rows
// and view state in line, so the card draws the change without a reload. Database errors reach the caller.
class OrderEdits : public QObject {
    Q_OBJECT
public:
    struct Stores {
        OrderStore &orders;
        ClientStore &clients;
        FileManager &files;
        StorageHealthService &storage;
        OrderLifecycle &lifecycle;
        OrderNotes &notes;
        // The tray's overdue dot; none: not renewed.
        DeadlineAlertService *alerts = nullptr;
    };

    OrderEdits(OrdersCardScreenState &state, Stores stores, QObject *parent = nullptr);

    // A new deadline (seconds dropped): stored as deadline and last deadline, the order opened, the bar coloured
    // again, the tray's dot renewed and "Deadline set for …" added to the note.
    QCoro::Task<> setDeadline(qint64 orderId, QDateTime deadline);
    // No deadline: the one in force (or, without one, the last) kept as last deadline, the reminder dropped, the bar
    // coloured again, the tray's dot renewed and "Deadline removed" added to the note. Open or closed stays.
    QCoro::Task<> removeDeadline(qint64 orderId);

    // The names the orderer field offers under itself: with nothing typed all of them, else those containing the
    // typed text (ignoring case) first, then the others, each group in the given order.
    static QStringList ordererSuggestions(const QStringList &names, const QString &typed);
    // The selected client's orderers in storage order; none without a selected client.
    QCoro::Task<QStringList> selectedClientOrderers();
    // Saves the typed orderer; false when nothing happened and the dialog stays (an empty name, or storage not ready,
    // which has shown its own dialog over `context`). The work folder is renamed after the new orderer first: when
    // that fails, FileSystemError reaches the caller and nothing is written; when the register cannot be written, the
    // folder takes its old name back. An old orderer no order names any more is removed.
    QCoro::Task<bool> saveOrderer(QWidget *context, std::shared_ptr<OrderEntry> order, QString typed);
    // Renames the row's work folder to "<orderer>_<creation time>" ("_1", "_2"… on a clash), on a disk worker through
    // the storage's file system; the new path, or none when there is nothing to rename (no folder, already so named,
    // outside the orders catalog, a creation time that is no date). A rename that fails throws FileSystemError.
    QCoro::Task<std::optional<QString>> renameOrderDirectoryForOrder(engine::Row row, QString newName);
    // The name as a folder name: \ / : " * ? < > | become "_", control and format characters go (PathGuard), blanks
    // around go.
    static QString folderSafeName(const QString &name);
    // `parent`/`baseName` when nothing is there, else the first free of baseName + "_1", "_2", ….
    static QString ensureUniqueOrderDirectoryPath(const QString &parent, const QString &baseName);

    // Saves the typed price: `openedWith` itself while the text is still how the price field showed it, or when the
    // text is no number (amount_text); false when it is below 0 and nothing was written.
    QCoro::Task<bool> savePrice(std::shared_ptr<OrderEntry> order, QString typed, double openedWith);
    // Saves the description; false when it is blank and nothing was written.
    QCoro::Task<bool> saveDescription(std::shared_ptr<OrderEntry> order, QString typed);

private:
    OrdersCardScreenState &m_state;
    Stores m_stores;
};

} // namespace quorvel::app
