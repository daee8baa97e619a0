#include "app/orders/folders/order_folder_availability.h"

#include "app/core/detached_task.h"
#include "app/core/disk_work.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/folders/missing_directory_dialog_content.h"
#include "app/orders/folders/order_directory_recreation.h"
#include "app/orders/folders/order_flags.h"
#include "app/platform/finder_utils.h"
#include "app/platform/no_file_manager_error.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"

#include <QDebug>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QPointer>
#include <QPromise>
#include <QWidget>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace o = order_columns;

namespace {
using SearchPromise = QPromise<std::optional<QString>>;

QString storedPath(const engine::Row &row)
{
    return row.value(o::kFolderPath).toString();
}

// The first folder of that name below the catalog, in the order the file system lists them. Links are neither
// reported nor entered, so the walk never leaves the catalog.
std::optional<QString> firstFolderNamed(const QString &catalog, const QString &name)
{
    if (!QFileInfo(catalog).isDir())
        return std::nullopt;
    QDirIterator folders(catalog, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks,
                         QDirIterator::Subdirectories);
    while (folders.hasNext()) {
        const QString path = folders.next();
        if (folders.fileName() == name && !folders.fileInfo().isSymLink())
            return path;
    }
    return std::nullopt;
}

QFuture<std::optional<QString>> walkLater(const QString &catalog, const QString &name)
{
    return QtConcurrent::run(diskWorkPool(), [catalog, name] { return firstFolderNamed(catalog, name); });
}

QCoro::Task<std::optional<QString>> searchCatalog(FileManager &files, QString name)
{
    if (name.isEmpty())
        co_return std::nullopt;
    try {
        const QString catalog = co_await files.catalogFolder();
        const QFuture<std::optional<QString>> walk = walkLater(catalog, name);
        const std::optional<QString> found = co_await walk;
        co_return found;
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Failed to search for directory \"%1\":").arg(name) << error.what();
        co_return std::nullopt;
    }
}

QCoro::Task<> settleSearch(std::shared_ptr<SearchPromise> promise, QCoro::Task<std::optional<QString>> search)
{
    const std::optional<QString> found = co_await search;
    promise->addResult(found);
    promise->finish();
}

QFuture<bool> closedFuture(QDialog *dialog)
{
    const DialogAnswer<bool> closed(dialog, true);
    return closed.future();
}

void showOpenError(QWidget *context, const QString &message)
{
    if (context)
        showCustomTopSnackBar(context, message, S::current().error_cannot_open_directory_title(), SnackBarType::error);
}

void logRecreationFailure(OrderFolderAvailability::Variant variant, qint64 orderId, const QString &error)
{
    if (variant == OrderFolderAvailability::Variant::commandCenter)
        qWarning().noquote() << QStringLiteral("Failed to recreate order directory: ") + error;
    else
        qWarning().noquote() << QStringLiteral("[OrdersCardScreen] Failed to recreate the folder of order %1: %2")
                                    .arg(orderId)
                                    .arg(error);
}
} // namespace

OrderFolderAvailability::OrderFolderAvailability(OrderStore &orders, SettingsStore &settings, FileManager &files,
                                                 Options options, QObject *parent)
    : QObject(parent), m_orders(orders), m_settings(settings), m_files(files), m_options(std::move(options))
{
}

bool OrderFolderAvailability::isOrderArchived(const engine::Row &row)
{
    return order_flags::isOrderArchived(row);
}

QString OrderFolderAvailability::missingDirectoryMessage(const engine::Row &row, FolderUse use)
{
    const S s = S::current();
    if (!storedPath(row).isEmpty())
        return s.drop_files_order_folder_missing_message();
    return use == FolderUse::saveFiles ? s.drop_files_no_directory_message() : s.error_cannot_open_directory_message();
}

std::optional<QString> OrderFolderAvailability::searchNameFor(const QString &path)
{
    if (path.isEmpty())
        return std::nullopt;
    const QString cleaned = QDir::cleanPath(path);
    const QString parent = QFileInfo(cleaned).path();
    if (parent == cleaned)
        return std::nullopt;
    const QString name = QFileInfo(parent).fileName();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return std::nullopt;
    return name;
}

engine::Rows OrderFolderAvailability::fallbackClients() const
{
    if (m_options.variant != Variant::ordersScreen || !m_options.clients)
        return engine::Rows();
    return m_options.clients();
}

QCoro::Task<std::optional<QString>>
OrderFolderAvailability::ensureOrderDirectoryAvailable(std::shared_ptr<OrderEntry> order)
{
    if (!order || isOrderArchived(order->row))
        co_return std::nullopt;
    const QString stored = storedPath(order->row);
    if (stored.isEmpty())
        co_return co_await recreateOrderDirectory(order);
    if (QFileInfo(stored).isDir())
        co_return stored;
    // The order folder still there with only its work folder gone: the work folder can be made again.
    const QString cleaned = QDir::cleanPath(stored);
    const QString parent = QFileInfo(cleaned).path();
    if (parent != cleaned && QFileInfo(parent).isDir())
        co_return co_await recreateOrderDirectory(order);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> OrderFolderAvailability::recreateOrderDirectory(std::shared_ptr<OrderEntry> order)
{
    if (!order || !order->hasId())
        co_return std::nullopt;
    QPointer<OrderFolderAvailability> self(this);
    const qint64 orderId = order->id();
    const Variant variant = m_options.variant;
    const engine::Rows clients = fallbackClients();
    OrderStore &orders = m_orders;
    FileManager &files = m_files;
    std::optional<QString> folder;
    try {
        folder = co_await OrderDirectoryRecreation::recreate(orders, files, orderId, clients);
    } catch (const std::exception &error) {
        logRecreationFailure(variant, orderId, QString::fromUtf8(error.what()));
        co_return std::nullopt;
    }
    if (!folder) {
        logRecreationFailure(variant, orderId,
                             QStringLiteral("the order's client name, number, orderer or date is missing"));
        co_return std::nullopt;
    }
    if (self) {
        order->row.insert(o::kFolderPath, *folder);
        if (self->m_options.synchronizeOrderField)
            self->m_options.synchronizeOrderField(orderId, o::kFolderPath, *folder);
    }
    co_return folder;
}

QCoro::Task<std::optional<QString>> OrderFolderAvailability::findOrderRootInCatalog(QString name)
{
    return searchCatalog(m_files, std::move(name));
}

QFuture<std::optional<QString>> OrderFolderAvailability::startCatalogSearch(const std::optional<QString> &name)
{
    auto promise = std::make_shared<SearchPromise>();
    promise->start();
    QFuture<std::optional<QString>> future = promise->future();
    if (!name) {
        promise->addResult(std::optional<QString>());
        promise->finish();
        return future;
    }
    runDetached(settleSearch(promise, findOrderRootInCatalog(*name)));
    return future;
}

QCoro::Task<> OrderFolderAvailability::showMissingDirectoryDialog(QWidget *context, QString message,
                                                                  std::shared_ptr<OrderEntry> order, QString title)
{
    if (!context)
        co_return;
    const std::optional<QString> name = order ? searchNameFor(storedPath(order->row)) : std::nullopt;
    // The search starts before the dialog opens and goes on when it closes; the dialog shows what it finds.
    const QFuture<std::optional<QString>> search = startCatalogSearch(name);
    QuorvelDialog *dialog = MissingDirectoryDialogContent::open(context, title, message, search);
    const QFuture<bool> closed = closedFuture(dialog);
    co_await closed;
}

QCoro::Task<std::optional<QString>>
OrderFolderAvailability::ensureOrderDirectoryOrShowDialog(QWidget *context, std::shared_ptr<OrderEntry> order,
                                                          FolderUse use, QString title)
{
    QPointer<QWidget> where(context);
    QPointer<OrderFolderAvailability> self(this);
    const std::optional<QString> folder = co_await ensureOrderDirectoryAvailable(order);
    if (folder || !self || !where || !order)
        co_return folder;
    const QString message = missingDirectoryMessage(order->row, use);
    co_await showMissingDirectoryDialog(where, message, order, title);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> OrderFolderAvailability::folderForOpening(QWidget *context,
                                                                              std::shared_ptr<OrderEntry> order)
{
    if (!order)
        co_return std::nullopt;
    const S s = S::current();
    if (isOrderArchived(order->row)) {
        const QString path = storedPath(order->row);
        showOpenError(context,
                      path.isEmpty() ? s.drop_files_order_folder_missing_message() : s.orderfoldernot_found(path));
        co_return std::nullopt;
    }
    const QString title = s.error_cannot_open_directory_title();
    const std::optional<QString> folder =
        co_await ensureOrderDirectoryOrShowDialog(context, order, FolderUse::open, title);
    co_return folder;
}

QCoro::Task<> OrderFolderAvailability::openOrderDirectoryForOrder(QWidget *context, std::shared_ptr<OrderEntry> order)
{
    QPointer<QWidget> where(context);
    QPointer<OrderFolderAvailability> self(this);
    const std::optional<QString> folder = co_await folderForOpening(context, order);
    if (folder && self)
        co_await self->openOrderDirectory(where, *folder);
}

QCoro::Task<> OrderFolderAvailability::openOrderDirectory(QWidget *context, QString path, bool openExact)
{
    QPointer<QWidget> where(context);
    SettingsStore &settings = m_settings;
    std::optional<QString> failure;
    try {
        if (openExact)
            co_await FinderUtils::openDirectoryExact(settings, path);
        else
            co_await FinderUtils::openDirectory(settings, path);
    } catch (const FileSystemError &error) {
        qWarning().noquote() << "[OrderFolders] Cannot open the folder" << path << ":" << error.what();
        failure = S::current().error_cannot_open_directory_message();
    } catch (const NoFileManagerError &error) {
        qWarning().noquote() << "[OrderFolders] Opening the folder" << path << "failed:" << error.what();
        failure = S::current().error_open_directory_no_file_manager();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[OrderFolders] Opening the folder" << path << "failed:" << error.what();
        failure = S::current().error_open_directory_unknown();
    }
    if (failure)
        showOpenError(where, *failure);
}

QCoro::Task<> OrderFolderAvailability::openOrderDirectoryFromBreadcrumb(QWidget *context,
                                                                        std::shared_ptr<OrderEntry> order,
                                                                        QString folder)
{
    QPointer<QWidget> where(context);
    QPointer<OrderFolderAvailability> self(this);
    const std::optional<QString> workFolder = co_await folderForOpening(context, order);
    if (workFolder && self)
        co_await self->openOrderDirectory(where, folder, true);
}

} // namespace quorvel::app
