#include "app/orders/folders/order_folder_drop.h"

#include "app/clients/client_docs_drop.h"
#include "app/core/disk_work.h"
#include "app/core/local_files.h"
#include "app/core/native_path.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/storage/path_guard.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/orders/folders/order_flags.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/folder_drop/file_conflict_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/time/clock.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSet>
#include <QUrl>
#include <QWidget>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <filesystem>
#include <system_error>
#include <variant>

namespace quorvel::app {

namespace o = order_columns;

namespace {

// An order folder lies in a client folder of the catalog: two levels down at least.
constexpr int kOrderFolderDepth = 2;

// ---- on the disk threads ----

[[noreturn]] void refuse(const QString &message, const QString &path)
{
    throw FileSystemError(message, path);
}

using AtTarget = LocalFiles::AtTarget;

// A failure of the copying routine as the error the batch ends with, its system error number kept for the notice.
[[noreturn]] void refuseCopy(const QString &message, const QString &target, const LocalFiles::Failure &failure)
{
    FileSystemError::raise(message, target, failure.code, failure.text);
}

// Written whole under a temporary name and renamed into place: a copy that fails leaves nothing. What stands at the
// target is replaced only when the user chose so, and a folder there never.
void copyFile(const QString &source, const QString &target, AtTarget atTarget)
{
    // A file dropped onto itself is already where it goes.
    if (PathGuard::resolved(source) == PathGuard::resolved(target))
        return;
    if (const std::optional<LocalFiles::Failure> failure = LocalFiles::copyFile(source, target, atTarget))
        refuseCopy(QStringLiteral("Cannot copy the file"), target, *failure);
}

void copyLink(const QString &link, const QString &target, AtTarget atTarget)
{
    if (atTarget == AtTarget::replace && LocalFiles::exists(target) && !QFile::remove(target))
        refuse(QStringLiteral("Cannot replace the link"), target);
    std::error_code error;
    const std::filesystem::path pointsTo = std::filesystem::read_symlink(NativePath::encode(link).toStdString(), error);
    if (!error)
        std::filesystem::create_symlink(pointsTo, NativePath::encode(target).toStdString(), error);
    if (error)
        FileSystemError::raise(QStringLiteral("Cannot copy the link"), target, error.value());
}

// The name an entry of a dropped folder is copied under: cleaned as every dropped name is, and kept apart from what
// is already there when the cleaning changed it, or from what this copy has already written there (two names may
// clean to one).
QString targetName(const QString &destination, const QString &name, QSet<QString> &used)
{
    QString clean = DropFileNames::droppedFileName(name, QDateTime::currentMSecsSinceEpoch());
    if (used.contains(clean) || (clean != name && LocalFiles::exists(QDir(destination).filePath(clean))))
        clean = DropFileNames::uniqueFileName(destination, clean);
    used.insert(clean);
    return clean;
}

// `shown` is the folder as the user is told of it; what is left out is added to `skipped` by such names. Into a
// folder of the user's (a merge) the entries replace what has their names; into a folder of the copy's own they keep
// whatever they meet.
void copyTree(const QString &source, const QString &destination, const QString &shown, QStringList &skipped,
              AtTarget atTarget)
{
    const QFileInfo there(destination);
    // A link where the folder goes would take the copy wherever it points.
    if (there.isSymLink())
        refuse(QStringLiteral("A link stands where the folder goes"), destination);
    if (there.exists() && !there.isDir())
        refuse(QStringLiteral("A file stands where the folder goes"), destination);
    if (!QDir().mkpath(destination))
        refuse(QStringLiteral("Cannot create the folder"), destination);
    // Listed by their bytes: a name that is not UTF-8 is copied too.
    QSet<QString> used;
    for (const QString &name : LocalFiles::entryNames(source)) {
        const QString entry = source + QLatin1Char('/') + name;
        const QString entryShown = shown + QLatin1Char('/') + NativePath::readable(name);
        const LocalFiles::Kind kind = LocalFiles::kindOf(entry);
        // A pipe, a socket or a device (or a link to one) is never opened: it is named to the user instead.
        if (kind == LocalFiles::Kind::special) {
            skipped.append(entryShown);
            continue;
        }
        const QString target = QDir(destination).filePath(targetName(destination, name, used));
        if (LocalFiles::isLink(entry))
            copyLink(entry, target, atTarget);
        else if (kind == LocalFiles::Kind::folder)
            copyTree(entry, target, entryShown, skipped, atTarget);
        else if (kind == LocalFiles::Kind::file)
            copyFile(entry, target, atTarget);
    }
}

// A dropped folder whose name is free: copied whole into a folder of its own under a temporary name, then renamed
// to its name, so that a copy that fails leaves no part of it behind.
void copyNewFolder(const QString &source, const QString &target, const QString &shown, QStringList &skipped)
{
    const QString from = PathGuard::resolved(source);
    const QString parent = QFileInfo(target).path();
    if (PathGuard::isInside(PathGuard::resolved(parent), from) || PathGuard::resolved(parent) == from)
        refuse(QStringLiteral("A folder cannot be copied into itself"), target);
    const std::variant<QString, LocalFiles::Failure> made = LocalFiles::makeTemporaryFolder(parent);
    if (const auto *failure = std::get_if<LocalFiles::Failure>(&made))
        refuseCopy(QStringLiteral("Cannot create the folder"), target, *failure);
    const QString temporary = std::get<QString>(made);
    try {
        QStringList left;
        copyTree(source, temporary, shown, left, AtTarget::keep);
        if (const std::optional<LocalFiles::Failure> failure = LocalFiles::placeFolder(temporary, target))
            refuseCopy(QStringLiteral("Cannot put the folder in place"), target, *failure);
        skipped.append(left);
    } catch (...) {
        LocalFiles::removeAll(temporary);
        throw;
    }
}

// What copying one dropped item left: whether it was copied, why it failed (none when it did not) and what it left
// out.
struct ItemCopy {
    bool copied = false;
    std::optional<FileSystemError> failure;
    QStringList skipped;
};

ItemCopy copyItem(const QString &source, const QString &target, const QString &shown, AtTarget atTarget)
{
    ItemCopy copy;
    try {
        switch (LocalFiles::kindOf(source)) {
        case LocalFiles::Kind::folder:
            if (atTarget == AtTarget::keep && !LocalFiles::exists(target))
                copyNewFolder(source, target, shown, copy.skipped);
            else
                OrderFolderDrop::copyDirectoryRecursively(source, target, &copy.skipped, shown);
            break;
        case LocalFiles::Kind::special:
            copy.skipped.append(shown);
            return copy;
        case LocalFiles::Kind::file:
        case LocalFiles::Kind::missing:
            copyFile(source, target, atTarget);
            break;
        }
        copy.copied = true;
    } catch (const FileSystemError &error) {
        copy.failure = error;
    } catch (const std::exception &error) {
        const QString text = QString::fromUtf8(error.what());
        copy.failure = FileSystemError(text.isEmpty() ? QStringLiteral("copy failed") : text, target);
    }
    return copy;
}

QFuture<ItemCopy> copyLater(const QString &source, const QString &target, const QString &shown, AtTarget atTarget)
{
    return QtConcurrent::run(diskWorkPool(),
                             [source, target, shown, atTarget] { return copyItem(source, target, shown, atTarget); });
}

QFuture<bool> makeFolderLater(const QString &folder)
{
    return QtConcurrent::run(diskWorkPool(), [folder] { return QFileInfo(folder).isDir() || QDir().mkpath(folder); });
}

// ---- on the UI thread ----

// The dropped item as a clean path when it still names something, else the empty text.
QString presentSource(const QString &path)
{
    if (path.isEmpty())
        return QString();
    const QString clean = QDir::cleanPath(path);
    return LocalFiles::kindOf(clean) != LocalFiles::Kind::missing ? clean : QString();
}

// The last part of a path as written.
QString lastPart(const QString &path)
{
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool entryAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

QCoro::Task<FileConflictAnswer> askWithDialog(QPointer<QWidget> context, QString name)
{
    if (!context)
        co_return FileConflictAnswer();
    const QFuture<FileConflictAnswer> answer = askFileConflict(context, name);
    co_return co_await answer;
}

void showTopNotice(QWidget *context, QString title, QString message, SnackBarType kind)
{
    showCustomTopSnackBar(context, message, title, kind);
}

OrderFolderDrop::Hooks withDefaults(OrderFolderDrop::Hooks hooks)
{
    if (!hooks.askConflict)
        hooks.askConflict = askWithDialog;
    if (!hooks.notify)
        hooks.notify = showTopNotice;
    return hooks;
}

// The batch's question about a taken name, over a context that may go: once it is gone the item is skipped.
OrderFolderDrop::ConflictAsker askerOver(const OrderFolderDrop::Hooks &hooks, QPointer<QWidget> context)
{
    const auto ask = hooks.askConflict;
    return [ask, context](QString name) { return ask(context, std::move(name)); };
}

QString storedFolderPath(const engine::Row &row)
{
    const QVariant value = row.value(o::kFolderPath);
    return value.isNull() ? QString() : value.toString();
}

} // namespace

OrderFolderDrop::OrderFolderDrop(Stores stores, OrderFolderAvailability *folders, Hooks hooks)
    : m_stores(stores), m_folders(folders), m_repairsFolders(folders != nullptr),
      m_hooks(withDefaults(std::move(hooks)))
{
}

// ---- rules ----

QString OrderFolderDrop::determineDropTargetRoot(const QString &workFolder, const QString &catalogName)
{
    QString folder = workFolder;
    const QFileInfo given(folder);
    if (given.exists() && !given.isDir())
        folder = given.absolutePath();
    if (!QFileInfo(folder).isDir())
        return folder;
    const QString clean = QDir::cleanPath(folder);
    const QString parent = QFileInfo(clean).path();
    if (!catalogName.isEmpty() && parent != clean && parent.contains(catalogName))
        return parent;
    return folder;
}

QString OrderFolderDrop::resolveDestinationRoot(const QString &configuredRoot, const QString &targetFolder,
                                                const QString &accessibleRoot)
{
    if (configuredRoot.isEmpty() || targetFolder.isEmpty())
        return targetFolder;
    const QString relative = QDir(configuredRoot).relativeFilePath(targetFolder);
    if (relative.isEmpty() || relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return targetFolder;
    return QDir::cleanPath(accessibleRoot + QLatin1Char('/') + relative);
}

QStringList OrderFolderDrop::droppedPaths(const QMimeData &mime)
{
    QStringList paths;
    for (const QUrl &url : mime.urls())
        if (url.isLocalFile())
            paths << NativePath::fromUrl(url);
    return paths;
}

void OrderFolderDrop::copyDirectoryRecursively(const QString &source, const QString &destination, QStringList *skipped,
                                               const QString &shownAs)
{
    if (LocalFiles::kindOf(source) != LocalFiles::Kind::folder)
        return;
    // Onto itself every file is already there; into its own subfolder the copy would go on copying what it has just
    // made, without end.
    const QString from = PathGuard::resolved(source);
    const QString to = PathGuard::resolved(destination);
    if (from == to)
        return;
    if (PathGuard::isInside(to, from))
        refuse(QStringLiteral("A folder cannot be copied into itself"), destination);
    QStringList left;
    copyTree(source, destination, shownAs.isEmpty() ? NativePath::readable(lastPart(source)) : shownAs, left,
             AtTarget::replace);
    if (skipped)
        skipped->append(left);
}

QCoro::Task<OrderFolderDrop::BatchOutcome> OrderFolderDrop::copyBatch(QString destinationFolder, QStringList paths,
                                                                      ConflictAsker ask, QString orderLabel)
{
    BatchOutcome outcome;
    try {
        for (const QString &path : std::as_const(paths)) {
            const QString source = presentSource(path);
            if (source.isEmpty() || lastPart(source).isEmpty())
                continue;
            const QString shown = NativePath::readable(lastPart(source));
            // A pipe, a socket or a device would hold the copy as long as nobody writes to it: never opened.
            if (LocalFiles::kindOf(source) == LocalFiles::Kind::special) {
                outcome.skipped.append(shown);
                continue;
            }
            const QString name =
                DropFileNames::droppedFileName(source, engine::Clock::instance().now().toMSecsSinceEpoch());
            QString target = QDir(destinationFolder).filePath(name);
            // Only what the user chose to replace is replaced: a name taken meanwhile ends the copy.
            AtTarget atTarget = AtTarget::keep;
            if (entryAt(target)) {
                const FileConflictAnswer answer = co_await ask(name);
                const std::optional<QString> chosen = DropFileNames::conflictTarget(destinationFolder, name, answer);
                if (!chosen) {
                    outcome.cancelled = true;
                    continue;
                }
                atTarget = *chosen == target ? AtTarget::replace : AtTarget::keep;
                target = *chosen;
            }
            const ItemCopy copy = co_await copyLater(source, target, shown, atTarget);
            outcome.skipped.append(copy.skipped);
            if (copy.failure)
                throw *copy.failure;
            if (copy.copied)
                ++outcome.copied;
        }
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Error saving dropped files for order ") + orderLabel +
                                    QStringLiteral(": ") + QString::fromUtf8(error.what());
        outcome.failed = true;
        outcome.cause = FileSystemErrorText::knownCauseOf(error);
    }
    co_return outcome;
}

// ---- with dialogs and notices ----

void OrderFolderDrop::notifyError(QWidget *context, const QString &message) const
{
    if (context)
        m_hooks.notify(context, S::current().drop_files_error_title(), message, SnackBarType::error);
}

void OrderFolderDrop::showOutcome(QWidget *context, const BatchOutcome &outcome) const
{
    if (!context)
        return;
    const S s = S::current();
    // What was left out is named under whatever else the notice says.
    const QString skipped = ClientDocsDrop::skippedMessage(outcome.skipped);
    const auto withSkipped = [&skipped](const QString &message) {
        return skipped.isEmpty() ? message : message + QLatin1Char('\n') + skipped;
    };
    if (outcome.failed)
        notifyError(context, withSkipped(outcome.cause.isEmpty() ? s.drop_files_general_error_message()
                                                                 : s.drop_files_failed_message(outcome.cause)));
    else if (outcome.copied > 0)
        m_hooks.notify(context, s.drop_files_saved_title(), withSkipped(ClientDocsDrop::savedMessage(outcome.copied)),
                       SnackBarType::success);
    else if (outcome.cancelled)
        m_hooks.notify(context, s.drop_files_cancelled_title(), withSkipped(s.drop_files_cancelled_message()),
                       SnackBarType::info);
    else if (!skipped.isEmpty())
        notifyError(context, skipped);
    else
        notifyError(context, s.drop_files_general_error_message());
}

QCoro::Task<std::optional<QString>> OrderFolderDrop::destinationFor(QWidget *context, QString targetFolder) const
{
    // Not a coroutine: the work runs on its own copy of this value, which may go meanwhile.
    return destinationWith(*this, QPointer<QWidget>(context), std::move(targetFolder));
}

QCoro::Task<OrderFolderDrop::BatchOutcome> OrderFolderDrop::copyIntoFolder(QWidget *context, QString destinationFolder,
                                                                           QStringList paths, QString orderLabel) const
{
    return copyIntoFolderWith(*this, QPointer<QWidget>(context), std::move(destinationFolder), std::move(paths),
                              std::move(orderLabel));
}

QCoro::Task<OrderFolderDrop::BatchOutcome>
OrderFolderDrop::handleCardDrop(QWidget *context, std::shared_ptr<OrderEntry> order, QStringList paths) const
{
    return handleCardDropWith(*this, QPointer<QWidget>(context), std::move(order), std::move(paths));
}

QCoro::Task<std::optional<QString>> OrderFolderDrop::destinationWith(OrderFolderDrop drop, QPointer<QWidget> context,
                                                                     QString targetFolder)
{
    const S s = S::current();
    QString root;
    try {
        root = co_await drop.m_stores.files.getConfiguredDirectoryPath();
    } catch (const std::exception &failure) {
        qWarning().noquote() << "[DROP] The configured root cannot be read:" << failure.what();
        drop.notifyError(context, s.drop_files_general_error_message());
        co_return std::nullopt;
    }
    const QString accessible = FileManager::startAccessingSecurityScopedResource(root.isEmpty() ? targetFolder : root);
    if (accessible.isEmpty()) {
        drop.notifyError(context, s.drop_files_permission_denied_message());
        co_return std::nullopt;
    }
    const QString destination = resolveDestinationRoot(root, targetFolder, accessible);
    const bool made = co_await makeFolderLater(destination);
    if (!made) {
        qWarning().noquote() << "[DROP] Cannot create the destination folder" << destination;
        drop.notifyError(context, s.drop_files_general_error_message());
        co_return std::nullopt;
    }
    co_return destination;
}

QCoro::Task<OrderFolderDrop::BatchOutcome> OrderFolderDrop::copyIntoFolderWith(OrderFolderDrop drop,
                                                                               QPointer<QWidget> context,
                                                                               QString destinationFolder,
                                                                               QStringList paths, QString orderLabel)
{
    BatchOutcome refused;
    refused.failed = true;
    if (!context || paths.isEmpty())
        co_return BatchOutcome();
    const S s = S::current();
    QString catalog;
    try {
        catalog = co_await drop.m_stores.files.catalogFolder();
    } catch (const std::exception &error) {
        qWarning().noquote() << "[DROP] The orders catalog cannot be named:" << error.what();
        drop.notifyError(context, s.drop_files_general_error_message());
        co_return refused;
    }
    if (!QFileInfo(destinationFolder).isDir()) {
        drop.notifyError(context, s.drop_files_order_folder_missing_message());
        co_return refused;
    }
    if (PathGuard::depthInside(destinationFolder, catalog) < kOrderFolderDepth) {
        qWarning().noquote() << "[DROP] Refused: the folder lies outside the orders catalog:" << destinationFolder;
        drop.notifyError(context, s.drop_files_permission_denied_message());
        co_return refused;
    }
    const ConflictAsker ask = askerOver(drop.m_hooks, context);
    const BatchOutcome outcome = co_await copyBatch(destinationFolder, paths, ask, orderLabel);
    drop.showOutcome(context, outcome);
    co_return outcome;
}

QCoro::Task<OrderFolderDrop::BatchOutcome> OrderFolderDrop::handleCardDropWith(OrderFolderDrop drop,
                                                                               QPointer<QWidget> context,
                                                                               std::shared_ptr<OrderEntry> order,
                                                                               QStringList paths)
{
    if (paths.isEmpty() || !context || !order)
        co_return BatchOutcome();
    const S s = S::current();
    const bool ready = co_await ensureStorageReadyOrDialog(drop.m_stores.storageHealth, context);
    if (!ready || !context)
        co_return BatchOutcome();

    QString workFolder = storedFolderPath(order->row);
    if (drop.m_repairsFolders) {
        // The orders screen finds the folder, or makes it again, or says in the missing-folder dialog why not.
        if (!drop.m_folders)
            co_return BatchOutcome();
        const std::optional<QString> available = co_await drop.m_folders->ensureOrderDirectoryOrShowDialog(
            context, order, OrderFolderAvailability::FolderUse::saveFiles, s.drop_files_error_title());
        if (!available)
            co_return BatchOutcome();
        workFolder = *available;
    } else if (workFolder.isEmpty()) {
        drop.notifyError(context, s.drop_files_no_directory_message());
        co_return BatchOutcome();
    }
    if (order_flags::isOrderArchived(order->row) || !context)
        co_return BatchOutcome();

    const std::optional<QString> catalogName =
        co_await drop.m_stores.settings.getSettingSafe(settings_keys::kCatalogName);
    const QString targetFolder = determineDropTargetRoot(workFolder, catalogName.value_or(QString()));
    if (!QFileInfo(targetFolder).isDir()) {
        drop.notifyError(context, s.drop_files_order_folder_missing_message());
        co_return BatchOutcome();
    }
    const std::optional<QString> destination = co_await drop.destinationFor(context, targetFolder);
    if (!destination || !context)
        co_return BatchOutcome();
    const QString label = order->row.value(o::kId).toString();
    const BatchOutcome outcome = co_await drop.copyIntoFolder(context, *destination, paths, label);
    co_return outcome;
}

} // namespace quorvel::app
