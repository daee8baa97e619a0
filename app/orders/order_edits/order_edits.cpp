#include "app/orders/order_edits/order_edits.h"

#include "app/core/amount_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/path_guard.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/client_store.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/order_store.h"
#include "app/orders/card/order_note_format.h"
#include "app/orders/card/order_notes.h"
#include "app/orders/deadline_alert_service.h"
#include "app/orders/order_lifecycle.h"
#include "app/orders/orders_screen/orders_card_screen_state.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QWidget>

#include <exception>

namespace quorvel::app {

namespace o = order_columns;
namespace f = order_note_format;

namespace {
// The bytes kept free in a work folder's name for the "_n" that tells it from a folder of the same name.
constexpr qsizetype kUniqueSuffixRoom = 6;
const QString kForbiddenInFolderNames = QStringLiteral("\\/:\"*?<>|");

engine::Row rowUpdate(qint64 orderId, const QString &column, const QVariant &value)
{
    engine::Row row;
    row.insert(o::kId, orderId);
    row.insert(column, value);
    return row;
}

engine::Row ordererUpdate(qint64 orderId, const QString &name, const std::optional<QString> &folder)
{
    engine::Row row = rowUpdate(orderId, o::kOrdererName, name);
    if (folder)
        row.insert(o::kFolderPath, *folder);
    return row;
}

// A folder renamed for a change the register did not take goes back to its name; a failure is only logged, the
// register's error being the one the user is told.
QCoro::Task<> putFolderBack(FileManager &files, QString renamed, QString original)
{
    try {
        co_await files.renameFolder(renamed, original);
    } catch (const FileSystemError &error) {
        qWarning().noquote() << "The work folder" << renamed << "could not take its name back:" << error.text();
    }
}
} // namespace

OrderEdits::OrderEdits(OrdersCardScreenState &state, Stores stores, QObject *parent)
    : QObject(parent), m_state(state), m_stores(stores)
{
}

// ---- deadline ----

QCoro::Task<> OrderEdits::setDeadline(qint64 orderId, QDateTime deadline)
{
    QPointer<OrderEdits> self(this);
    const QDateTime when(deadline.date(), QTime(deadline.time().hour(), deadline.time().minute()));
    const QString text = when.toString(Qt::ISODateWithMs);
    co_await m_stores.orders.updateOrderDeadline(orderId, text);
    co_await m_stores.orders.updateOrderStatus(orderId, false);
    if (!self)
        co_return;
    OrderViewState &viewState = m_state.viewState();
    if (OrderViewState::Entry *entry = viewState.entry(orderId)) {
        if (entry->deadline)
            entry->deadline->setValue(text);
        if (entry->open)
            entry->open->setValue(true);
        entry->lastDeadline = text;
    }
    viewState.refreshBarColor(orderId);
    if (m_stores.alerts)
        co_await m_stores.alerts->refresh();
    if (!self)
        co_return;
    const f::NoteEntry line = f::deadlineSetEntry(when, m_stores.notes.formats());
    co_await m_stores.notes.appendNoteEntry(orderId, line);
}

QCoro::Task<> OrderEdits::removeDeadline(qint64 orderId)
{
    QPointer<OrderEdits> self(this);
    const OrderViewState::Entry *before = m_state.viewState().entry(orderId);
    const std::optional<QString> remembered = before && before->deadline ? before->deadline->value() : std::nullopt;
    co_await m_stores.lifecycle.clearDeadline(orderId);
    if (!self)
        co_return;
    OrderViewState &viewState = m_state.viewState();
    if (OrderViewState::Entry *entry = viewState.entry(orderId); entry && entry->deadline)
        entry->deadline->setValue(std::nullopt);
    viewState.refreshBarColor(orderId);
    if (m_stores.alerts)
        co_await m_stores.alerts->refresh();
    if (!self)
        co_return;
    if (OrderViewState::Entry *entry = m_state.viewState().entry(orderId); entry && remembered)
        entry->lastDeadline = remembered;
    const f::NoteEntry line = f::deadlineRemovedEntry();
    co_await m_stores.notes.appendNoteEntry(orderId, line);
}

// ---- orderer ----

QStringList OrderEdits::ordererSuggestions(const QStringList &names, const QString &typed)
{
    const QString needle = typed.trimmed().toLower();
    if (needle.isEmpty())
        return names;
    QStringList matches;
    QStringList others;
    for (const QString &name : names)
        (name.toLower().contains(needle) ? matches : others) << name;
    return matches + others;
}

QCoro::Task<QStringList> OrderEdits::selectedClientOrderers()
{
    const std::optional<qint64> clientId = m_state.selectedClientId();
    QStringList names;
    if (!clientId)
        co_return names;
    const engine::Rows rows = co_await m_stores.clients.queryRows(*clientId);
    for (const engine::Row &row : rows)
        names << row.value(client_columns::kOrdererName).toString();
    co_return names;
}

QCoro::Task<bool> OrderEdits::saveOrderer(QWidget *context, std::shared_ptr<OrderEntry> order, QString typed)
{
    const QString name = typed.trimmed();
    if (name.isEmpty())
        co_return false;
    QPointer<OrderEdits> self(this);
    QPointer<QWidget> where(context);
    const std::optional<qint64> clientId = m_state.selectedClientId();
    const QString oldName = order->row.value(o::kOrdererName).toString();
    const QString oldFolder = order->row.value(o::kFolderPath).toString();
    const bool ready = co_await ensureStorageReadyOrDialog(m_stores.storage, where);
    if (!ready || !self)
        co_return false;
    // The folder first: the register names the new orderer only once the folder is named after them. A folder that
    // cannot be renamed ends the edit here (FileSystemError), nothing written.
    const std::optional<QString> folder = co_await renameOrderDirectoryForOrder(order->row, name);
    std::exception_ptr failure;
    try {
        if (clientId)
            co_await m_stores.clients.upsertOrderer(name, *clientId);
        const engine::Row update = ordererUpdate(order->id(), name, folder);
        co_await m_stores.orders.update(update);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        // The register was not written: the folder takes its old name back, so that both still agree.
        if (folder)
            co_await putFolderBack(m_stores.files, *folder, oldFolder);
        std::rethrow_exception(failure);
    }
    if (!self)
        co_return true;
    order->row.insert(o::kOrdererName, name);
    m_state.synchronizeOrderField(order->id(), o::kOrdererName, name);
    if (folder && *folder != order->row.value(o::kFolderPath).toString()) {
        order->row.insert(o::kFolderPath, *folder);
        m_state.synchronizeOrderField(order->id(), o::kFolderPath, *folder);
    }
    const QString oldKey = oldName.trimmed().toLower();
    if (clientId && !oldKey.isEmpty() && oldKey != name.toLower())
        co_await m_stores.clients.deleteOrdererIfUnused(oldName, *clientId);
    co_return true;
}

QString OrderEdits::folderSafeName(const QString &name)
{
    QString safe = PathGuard::withoutControls(name);
    for (QChar &c : safe) {
        if (kForbiddenInFolderNames.contains(c))
            c = u'_';
    }
    return safe.trimmed();
}

QString OrderEdits::ensureUniqueOrderDirectoryPath(const QString &parent, const QString &baseName)
{
    const QDir folder(parent);
    QString candidate = folder.filePath(baseName);
    for (int suffix = 1; QFileInfo::exists(candidate); ++suffix)
        candidate = folder.filePath(baseName + u'_' + QString::number(suffix));
    return candidate;
}

QCoro::Task<std::optional<QString>> OrderEdits::renameOrderDirectoryForOrder(engine::Row row, QString newName)
{
    const QString path = row.value(o::kFolderPath).toString();
    if (path.isEmpty() || !QFileInfo(path).isDir())
        co_return std::nullopt;
    // The stores live as long as the database; this object may not outlive the awaits.
    FileManager &files = m_stores.files;
    const QString root = co_await files.getConfiguredDirectoryPath();
    if (FileManager::startAccessingSecurityScopedResource(root).isEmpty())
        co_return std::nullopt;
    // A stored path may point anywhere; only a work folder of the orders catalog is renamed.
    if (!(co_await files.isOrderFolderInCatalog(path))) {
        qWarning().noquote() << "The work folder of order" << row.value(o::kId).toLongLong()
                             << "lies outside the orders catalog and keeps its name:" << path;
        co_return std::nullopt;
    }
    QString baseName;
    try {
        QString created = row.value(o::kOrderDate).toString();
        if (created.isEmpty())
            created = engine::Clock::instance().now().toString(Qt::ISODateWithMs);
        // A name too long for a folder is cut, the time stamp kept whole and room left for the "_n" of a taken name.
        baseName = PathGuard::fitted(folderSafeName(newName), u'_' + FileManager::formatDate(created),
                                     PathGuard::kMaxNameBytes - kUniqueSuffixRoom)
                       .name;
    } catch (const std::exception &error) {
        qWarning().noquote() << "The work folder" << path << "was not renamed:" << error.what();
        co_return std::nullopt;
    }
    const QString current = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString parent = QFileInfo(current).path();
    if (QDir::cleanPath(QDir(parent).filePath(baseName)) == current)
        co_return std::nullopt;
    const QString target = ensureUniqueOrderDirectoryPath(parent, baseName);
    try {
        co_await files.renameFolder(current, target);
    } catch (const FileSystemError &error) {
        qWarning().noquote() << "The work folder" << current << "could not be renamed to" << target << ":"
                             << error.text();
        throw;
    }
    co_return target;
}

// ---- price and description ----

QCoro::Task<bool> OrderEdits::savePrice(std::shared_ptr<OrderEntry> order, QString typed, double openedWith)
{
    const double value = amount_text::value(typed, openedWith).value_or(openedWith);
    if (!(value >= 0))
        co_return false;
    QPointer<OrderEdits> self(this);
    const engine::Row update = rowUpdate(order->id(), o::kTotalCost, value);
    co_await m_stores.orders.update(update);
    if (self && order->totalCost)
        order->totalCost->setValue(value);
    co_return true;
}

QCoro::Task<bool> OrderEdits::saveDescription(std::shared_ptr<OrderEntry> order, QString typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        co_return false;
    QPointer<OrderEdits> self(this);
    const engine::Row update = rowUpdate(order->id(), o::kDescription, text);
    co_await m_stores.orders.update(update);
    if (!self)
        co_return true;
    order->row.insert(o::kDescription, text);
    m_state.synchronizeOrderDescription(order->id(), text);
    co_return true;
}

} // namespace quorvel::app
