#include "app/orders/order_lifecycle.h"

#include "app/data/storage/file_manager.h"
#include "app/data/stores/order_store.h"
#include "app/orders/folders/order_directory_recreation.h"
#include "app/platform/reminder_channel.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>

#include <exception>
#include <utility>

namespace quorvel::app {

OrderLifecycle::OrderLifecycle(OrderStore &orders, FileManager &files, ReminderChannel &reminders)
    : m_orders(orders), m_files(files), m_reminders(reminders)
{
}

QCoro::Task<int> OrderLifecycle::deleteOrder(qint64 orderId)
{
    // Only the stores from here on: they live as long as the database, the screen owning this may close meanwhile.
    OrderStore &orders = m_orders;
    FileManager &files = m_files;
    const std::optional<QString> stored = co_await orders.getOrderFolderPath(orderId);
    // The order folder as it was named and as it is named now, once marked.
    std::optional<std::pair<QString, QString>> marked;
    if (stored) {
        const std::optional<QString> folder = co_await directoryForDeletion(orders, files, orderId, *stored);
        if (folder) {
            // A stored path may point anywhere; only an order folder inside the orders catalog is renamed.
            if (co_await files.isOrderFolderInCatalog(*folder)) {
                // A folder that cannot be marked ends the delete here: FileSystemError, the row left as it was.
                if (const std::optional<QString> renamed = co_await files.markOrderFolderDeleted(*folder))
                    marked = std::pair(QFileInfo(QDir::cleanPath(*folder)).absolutePath(), *renamed);
            } else {
                qWarning() << "[OrderLifecycle] deleteOrder: the folder of order" << orderId
                           << "lies outside the orders catalog and was left as it is:" << *folder;
            }
        }
    }
    std::exception_ptr failure;
    int changed = 0;
    try {
        changed = co_await orders.markOrderDeleted(orderId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The row still names an order that is not deleted: its folder takes its name back.
        if (marked) {
            try {
                co_await files.renameFolder(marked->second, marked->first);
            } catch (const FileSystemError &error) {
                qWarning().noquote() << "[OrderLifecycle] deleteOrder: the folder" << marked->second
                                     << "could not take its name back:" << error.text();
            }
        }
        std::rethrow_exception(failure);
    }
    co_return changed;
}

QCoro::Task<std::optional<QString>> OrderLifecycle::directoryForDeletion(OrderStore &orders, FileManager &files,
                                                                         qint64 orderId, QString storedPath)
{
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isDir())
        co_return storedPath;
    // The client's name comes from the database alone here.
    const engine::Rows noClientList;
    try {
        co_return co_await OrderDirectoryRecreation::recreate(orders, files, orderId, noClientList);
    } catch (const std::exception &error) {
        qWarning() << "[OrderLifecycle] deleteOrder: the folder of order" << orderId
                   << "could not be made again:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> OrderLifecycle::clearDeadline(qint64 orderId, std::optional<QString> previousDeadline)
{
    // A copy: the channel belongs to the screen, which may close before the deadline is cleared.
    ReminderChannel reminders = m_reminders;
    OrderStore &orders = m_orders;
    co_await orders.updateDeadlineToNull(orderId, std::move(previousDeadline));
    co_await reminders.removeReminder(orderId);
}

} // namespace quorvel::app
