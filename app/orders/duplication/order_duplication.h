#pragma once

#include "app/orders/orders_screen/order_entry.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>

class QWidget;

namespace quorvel::app {

class FileManager;
class OrderStore;
class OrdersCardScreenState;
class SettingsStore;
class StorageHealthService;

// The "Duplicate" action of an order card: a new order of the orders screen's client with the same orderer,
// description and total as the card's order, the client's next number and folders of its own, optionally with the
// contents of the old order folder (its work folder left behind); then the list shows the new order. Results and
// failures are shown as notices over the window of the context widget, never thrown. Folders are read and written
// only inside the orders catalog.
//
// After an await nothing is read from this object: the card that asked may go, and this object with it, while the
// duplication runs. The screen's state is only refreshed while it still exists.
class OrderDuplication : public QObject {
    Q_OBJECT
public:
    static inline const QString kDialogName = QStringLiteral("duplicateOrderDialog");
    static inline const QString kQuestionName = QStringLiteral("duplicateQuestion");
    static inline const QString kWithContentName = QStringLiteral("duplicateWithContent");

    OrderDuplication(OrdersCardScreenState &state, OrderStore &orders, SettingsStore &settings, FileManager &files,
                     StorageHealthService &storageHealth, QObject *parent = nullptr);

    // Asks over `context` whether to duplicate the order and whether with its content (unticked at first); completes
    // when the dialog has closed and, when the user chose to duplicate, the duplication has ended.
    QCoro::Task<> showDuplicateDialog(QWidget *context, std::shared_ptr<OrderEntry> order);
    // Duplicates the order: nothing when the orders folder cannot be written (the storage dialog explains why);
    // otherwise the new folders, the copied content, the new row, a notice naming the new number, the folder opened
    // when the settings ask for it, and the list refreshed around the new order. A failing step shows an error
    // notice and ends the duplication; what was made before it stays.
    QCoro::Task<> duplicateOrder(QWidget *context, std::shared_ptr<OrderEntry> order, bool withContent);

private:
    QPointer<OrdersCardScreenState> m_state;
    OrderStore &m_orders;
    SettingsStore &m_settings;
    FileManager &m_files;
    StorageHealthService &m_storageHealth;
};

} // namespace quorvel::app
