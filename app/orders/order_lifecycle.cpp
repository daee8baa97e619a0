#include "app/orders/order_lifecycle.h"

#include "app/data/storage/file_manager.h"
#include "app/data/stores/order_store.h"
#include "app/orders/folders/order_directory_recreation.h"
#include "app/platform/reminder_channel.h"

#include <QDebug>
#include <QFileInfo>

namespace quorvel::app {

OrderLifecycle::OrderLifecycle(OrderStore &orders, FileManager &files, ReminderChannel &reminders)
    : m_orders(orders), m_files(files), m_reminders(reminders)
{
}

QCoro::Task<int> OrderLifecycle::deleteOrder(qint64 orderId)
{
    const std::optional<QString> stored = co_await m_orders.getOrderFolderPath(orderId);
    if (stored) {
        const std::optional<QString> folder = co_await ensureOrderDirectoryForDeletion(orderId, *stored);
        if (folder) {
            // A stored path may point anywhere; only an order folder inside the orders catalog is renamed.
            if (co_await m_files.isOrderFolderInCatalog(*folder))
                FileManager::markParentDirectoryAsDeleted(*folder);
            else
                qWarning() << "[OrderLifecycle] deleteOrder: the folder of order" << orderId
                           << "lies outside the orders catalog and was left as it is:" << *folder;
        }
    }
    co_return co_await m_orders.markOrderDeleted(orderId);
}

QCoro::Task<std::optional<QString>> OrderLifecycle::ensureOrderDirectoryForDeletion(qint64 orderId, QString storedPath)
{
    if (!storedPath.isEmpty() && QFileInfo(storedPath).isDir())
        co_return storedPath;
    // The client's name comes from the database alone here.
    const engine::Rows noClientList;
    try {
        co_return co_await OrderDirectoryRecreation::recreate(m_orders, m_files, orderId, noClientList);
    } catch (const std::exception &error) {
        qWarning() << "[OrderLifecycle] deleteOrder: the folder of order" << orderId
                   << "could not be made again:" << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> OrderLifecycle::clearDeadline(qint64 orderId, std::optional<QString> previousDeadline)
{
    co_await m_orders.updateDeadlineToNull(orderId, std::move(previousDeadline));
    co_await m_reminders.removeReminder(orderId);
}

} // namespace quorvel::app
