#pragma once

#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class FileManager;
class OrderStore;
class ReminderChannel;

// Changes to an order that reach beyond its row: the soft delete renames the order's folder, clearing a
// deadline removes the host's reminder. Database and host errors reach the caller.
class OrderLifecycle {
public:
    OrderLifecycle(OrderStore &orders, FileManager &files, ReminderChannel &reminders);

    // The soft delete: renames the order's folder with "_DELETED" (made again from the order's data when it is
    // missing; left alone when it lies outside the orders catalog; "_DELETED_1"… when the name is taken), then sets
    // is_deleted. A failing rename reaches the caller (FileSystemError) and leaves the order as it was; a row that
    // cannot be written puts the folder's name back. The number of rows changed (0 for an unknown id).
    QCoro::Task<int> deleteOrder(qint64 orderId);

    // Clears the deadline, keeping the previous one in last_deadline (read from the row when not given), then
    // asks the host to remove the order's reminder.
    QCoro::Task<> clearDeadline(qint64 orderId, std::optional<QString> previousDeadline = std::nullopt);

private:
    // The work folder the soft delete renames: the stored one when it exists, else the order's folders made again
    // from its data (and the new path stored). Absent when the data is incomplete or the folders cannot be made.
    static QCoro::Task<std::optional<QString>> directoryForDeletion(OrderStore &orders, FileManager &files,
                                                                    qint64 orderId, QString storedPath);

    OrderStore &m_orders;
    FileManager &m_files;
    ReminderChannel &m_reminders;
};

} // namespace quorvel::app
