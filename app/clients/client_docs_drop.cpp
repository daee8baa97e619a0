#include "app/clients/client_docs_drop.h"

#include "app/core/disk_work.h"
#include "app/core/local_files.h"
#include "app/core/native_path.h"
#include "app/core/unicode_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/s.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/folder_drop/dropped_uri_list.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <stdexcept>

namespace quorvel::app {

namespace {
const QString kUnknownClient = QStringLiteral("NIEZNANY");
const QString kRule = QString(64, QLatin1Char('='));

using AtTarget = LocalFiles::AtTarget;

// What became of one item written on a worker thread: saved, skipped as empty, refused as a picture, or failed with a
// reason.
struct WriteOutcome {
    bool saved = false;
    std::optional<FileSystemError> error;
    std::optional<DroppedPicture::Outcome> refused;
};

// A file or a link at the target is replaced only when the user chose so, and then only once the new file is whole; a
// folder there never.
void landed(const std::optional<LocalFiles::Failure> &failure, const QString &target)
{
    if (failure)
        FileSystemError::raise(QStringLiteral("Cannot save the file"), target, failure->code, failure->text);
}

WriteOutcome writeItem(const DroppedItem &item, const QString &target, AtTarget atTarget)
{
    try {
        if (!item.path.isEmpty() && LocalFiles::kindOf(item.path) == LocalFiles::Kind::file) {
            landed(LocalFiles::copyFile(item.path, target, atTarget), target);
            return {true, {}, std::nullopt};
        }
        if (item.picture) {
            // The one decode of a picture dropped as data.
            const DroppedPicture::Converted converted = item.picture->toPng();
            if (converted.outcome != DroppedPicture::Outcome::png)
                return {false, {}, converted.outcome};
            return writeItem(DroppedItem{item.path, converted.png, std::nullopt}, target, atTarget);
        }
        // Only a regular file is ever opened: anything else at the path (a folder, a pipe, a device) is not read.
        if (!item.bytes)
            throw FileSystemError(QStringLiteral("Cannot read %1").arg(NativePath::readable(item.path)), item.path);
        const QByteArray bytes = *item.bytes;
        if (bytes.isEmpty())
            return {false, {}, std::nullopt};
        landed(LocalFiles::writeFile(bytes, target, atTarget), target);
        return {true, {}, std::nullopt};
    } catch (const FileSystemError &error) {
        return {false, error, std::nullopt};
    } catch (const std::exception &error) {
        return {false, FileSystemError(QString::fromLocal8Bit(error.what()), target), std::nullopt};
    }
}

QFuture<WriteOutcome> writeLater(const DroppedItem &item, const QString &target, AtTarget atTarget)
{
    return QtConcurrent::run(diskWorkPool(), [item, target, atTarget] { return writeItem(item, target, atTarget); });
}

QCoro::Task<WriteOutcome> settle(QFuture<WriteOutcome> work)
{
    co_return co_await work;
}

QString textOf(const engine::Row &row, const QString &column)
{
    const QVariant value = row.value(column);
    return value.isNull() ? QString() : value.toString();
}

// The conflict dialog's answer turned into the path to write, or none to skip the item.
QCoro::Task<std::optional<QString>> resolveConflict(const ClientDocsDrop::Hooks &hooks, QString docsFolder,
                                                    QString fileName)
{
    if (!QFileInfo(docsFolder).isDir() || !hooks.isShown())
        co_return std::nullopt;
    hooks.setConflictDialogOpen(true);
    FileConflictAnswer answer;
    try {
        answer = co_await hooks.askConflict(fileName);
    } catch (...) {
        hooks.setConflictDialogOpen(false);
        throw;
    }
    hooks.setConflictDialogOpen(false);
    if (!hooks.isShown())
        co_return std::nullopt;
    co_return DropFileNames::conflictTarget(docsFolder, fileName, answer);
}

// The access check of the catalog: the configured root (or the client folder without one) must be reachable.
QCoro::Task<bool> hasAccess(const ClientDocsDrop::Hooks &hooks, QString clientFolder)
{
    try {
        const QString root = co_await hooks.configuredRoot();
        const QString accessible =
            FileManager::startAccessingSecurityScopedResource(root.isEmpty() ? clientFolder : root);
        co_return !accessible.isEmpty();
    } catch (const std::exception &error) {
        qInfo().noquote() << "[DROP] Warning: Problem z uprawnieniami Security Scope:" << error.what();
        co_return false;
    }
}
} // namespace

QString ClientDocsDrop::savedMessage(int count)
{
    const S s = S::current();
    return count < 2 ? s.drop_files_saved_message() : s.drop_files_saved_message_with_count(count);
}

QString ClientDocsDrop::docsSavedMessage(int count)
{
    const S s = S::current();
    return count < 2 ? s.client_docs_saved_message() : s.client_docs_saved_message_with_count(count);
}

QString ClientDocsDrop::skippedMessage(const QStringList &names)
{
    if (names.isEmpty())
        return QString();
    const S s = S::current();
    QStringList shown;
    for (const QString &name : names.first(std::min(names.size(), qsizetype(kSkippedNamesShown))))
        shown.append(UnicodeText::withoutControls(NativePath::readable(name)));
    QString message = s.drop_files_skipped_message(shown.join(QStringLiteral(", ")));
    if (names.size() > kSkippedNamesShown)
        message += QLatin1Char(' ') + s.drop_files_skipped_more(int(names.size() - kSkippedNamesShown));
    return message;
}

std::optional<QString> ClientDocsDrop::refusalOf(const engine::Row &client)
{
    const S s = S::current();
    const QString clientFolder = textOf(client, client_columns::kDirectoryPath);
    if (clientFolder.isEmpty()) {
        const QVariant name = client.value(client_columns::kName);
        return s.add_client_drop_no_path(UnicodeText::shownIsolated(name.isNull() ? kUnknownClient : name.toString()));
    }
    if (!QFileInfo(clientFolder).isDir())
        return s.drop_files_no_directory_message();
    if (!QFileInfo(QDir(clientFolder).filePath(FileManager::kDocsFolder)).isDir())
        return s.add_client_drop_no_docs();
    return std::nullopt;
}

QCoro::Task<> ClientDocsDrop::refuse(QString message, Hooks hooks)
{
    if (!hooks.isShown())
        co_return;
    const bool ready = co_await hooks.ensureStorageReady();
    if (ready && hooks.isShown())
        hooks.showError(message);
}

QList<DroppedItem> ClientDocsDrop::itemsOf(const QMimeData &mime)
{
    return DroppedItems::of(mime).rest();
}

bool ClientDocsDrop::carriesItems(const QMimeData &mime)
{
    return mime.hasFormat(DroppedUriList::kMimeType) || DroppedPicture::isCarriedBy(mime);
}

QCoro::Task<> ClientDocsDrop::handle(engine::Row client, DroppedItems items, Hooks hooks)
{
    const S s = S::current();
    if (!hooks.isShown())
        co_return;
    const bool ready = co_await hooks.ensureStorageReady();
    if (!ready)
        co_return;

    QString name = textOf(client, client_columns::kName);
    if (!client.contains(client_columns::kName) || client.value(client_columns::kName).isNull())
        name = kUnknownClient;
    const QString clientFolder = textOf(client, client_columns::kDirectoryPath);
    qInfo().noquote() << kRule;
    qInfo().noquote() << "[DROP HELD] Klient, który odebrał drop:" << name
                      << "(ID:" << client.value(client_columns::kId).toString() + QLatin1Char(')');
    qInfo().noquote() << "[DROP HELD] Baza danych wskazuje ścieżkę:" << clientFolder;
    qInfo().noquote() << kRule;

    if (const std::optional<QString> refusal = refusalOf(client)) {
        qInfo().noquote() << "[DROP] Folder klienta nie przyjmie plików:" << clientFolder;
        hooks.showError(*refusal);
        co_return;
    }
    const QString docsFolder = QDir(clientFolder).filePath(FileManager::kDocsFolder);
    const bool access = co_await hasAccess(hooks, clientFolder);
    if (!access) {
        hooks.showError(s.drop_files_permission_denied_message());
        co_return;
    }

    qInfo().noquote() << "[DROP DETAILS]" << items.size() << "files received";
    int saved = 0;
    QStringList skipped;
    try {
        while (const std::optional<DroppedItem> next = items.next()) {
            const DroppedItem &item = *next;
            // A pipe, a socket or a device (or a link to one) would hold the copy for as long as nobody writes to it.
            if (!item.bytes && !item.picture && LocalFiles::kindOf(item.path) == LocalFiles::Kind::special) {
                skipped.append(item.path.mid(item.path.lastIndexOf(QLatin1Char('/')) + 1));
                qInfo().noquote() << "[DROP] Pomijam, to nie plik ani folder:" << NativePath::readable(item.path);
                continue;
            }
            QString fileName = DropFileNames::droppedFileName(item.path, hooks.nowMs());
            // A picture dropped as data is saved as PNG, and its name says so, so that it opens on a double-click.
            if (item.picture && item.path.isEmpty())
                fileName += DroppedPicture::kSavedSuffix;
            QString target = QDir(docsFolder).filePath(fileName);
            // Only what the user chose to replace is replaced: a name taken meanwhile ends the copy.
            AtTarget atTarget = AtTarget::keep;
            qInfo().noquote() << "[DROP FILE] path=" + item.path << "name=" + fileName
                              << "fromPromise=" + QString(item.bytes || item.picture ? QStringLiteral("true")
                                                                                     : QStringLiteral("false"));
            if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
                if (!hooks.isShown())
                    co_return;
                const std::optional<QString> chosen = co_await resolveConflict(hooks, docsFolder, fileName);
                if (!chosen)
                    continue;
                atTarget = *chosen == target ? AtTarget::replace : AtTarget::keep;
                target = *chosen;
            }
            qInfo().noquote() << "[DROP] Kopiuję plik:" << fileName;
            qInfo().noquote() << "[DROP] Do klienta:" << name;
            qInfo().noquote() << "[DROP] Oczekiwana ścieżka docelowa:" << target;
            const WriteOutcome outcome = co_await settle(writeLater(item, target, atTarget));
            if (outcome.error)
                throw *outcome.error;
            if (outcome.refused) {
                qInfo().noquote() << "[DROP] Obraz odrzucony:" << fileName;
                if (hooks.isShown())
                    hooks.showError(*outcome.refused == DroppedPicture::Outcome::tooLarge
                                        ? s.reference_board_too_large_message(fileName)
                                        : s.reference_board_invalid_file_message(fileName));
                continue;
            }
            if (outcome.saved)
                ++saved;
            else
                qInfo().noquote() << "[DROP] Pomijam pusty plik:" << fileName;
        }
    } catch (const std::exception &error) {
        qInfo().noquote() << "[DROP] Błąd ogólny:" << error.what();
        const QString cause = FileSystemErrorText::knownCauseOf(error);
        if (hooks.isShown())
            hooks.showError(cause.isEmpty() ? s.drop_files_general_error_message()
                                            : s.drop_files_failed_message(cause));
    }
    if (!hooks.isShown())
        co_return;
    // What was left out is named with the notice of what was saved, or alone.
    const QString left = skippedMessage(skipped);
    if (saved > 0)
        hooks.showSuccess(s.drop_files_saved_title(), left.isEmpty()
                                                          ? docsSavedMessage(saved)
                                                          : docsSavedMessage(saved) + QLatin1Char('\n') + left);
    else if (!left.isEmpty())
        hooks.showError(left);
}

} // namespace quorvel::app
