#include "app/clients/client_docs_drop.h"

#include "app/core/disk_work.h"
#include "app/core/local_files.h"
#include "app/core/native_path.h"
#include "app/core/unicode_text.h"
#include "app/data/storage/file_manager.h"
#include "app/data/stores/client_columns.h"
#include "app/l10n/s.h"
#include "app/ui/folder_drop/drop_file_names.h"
#include "app/ui/folder_drop/dropped_uri_list.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QSaveFile>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <stdexcept>

namespace quorvel::app {

namespace {
const QString kUnknownClient = QStringLiteral("NIEZNANY");
const QString kRule = QString(64, QLatin1Char('='));

// What became of one item written on a worker thread: saved, skipped as empty, refused as a picture, or failed with a
// reason.
struct WriteOutcome {
    bool saved = false;
    QString error;
    std::optional<DroppedPicture::Outcome> refused;
};

// Removes what stands at the target so that the new file takes its place; a link goes itself, never what it names.
void clearTarget(const QString &target)
{
    const QFileInfo existing(target);
    if (!existing.exists() && !existing.isSymLink())
        return;
    if (existing.isDir() && !existing.isSymLink())
        throw std::runtime_error(QStringLiteral("A folder stands at %1").arg(target).toStdString());
    if (!QFile::remove(target))
        throw std::runtime_error(QStringLiteral("Cannot replace %1").arg(target).toStdString());
}

WriteOutcome writeItem(const DroppedItem &item, const QString &target)
{
    try {
        if (!item.path.isEmpty() && LocalFiles::kindOf(item.path) == LocalFiles::Kind::file) {
            clearTarget(target);
            const QString failure = LocalFiles::copyFile(item.path, target);
            if (!failure.isEmpty())
                throw std::runtime_error(failure.toStdString());
            return {true, {}};
        }
        if (item.picture) {
            // The one decode of a picture dropped as data.
            const DroppedPicture::Converted converted = item.picture->toPng();
            if (converted.outcome != DroppedPicture::Outcome::png)
                return {false, {}, converted.outcome};
            return writeItem(DroppedItem{item.path, converted.png, std::nullopt}, target);
        }
        // Only a regular file is ever opened: anything else at the path (a folder, a pipe, a device) is not read.
        if (!item.bytes)
            throw std::runtime_error(
                QStringLiteral("Cannot read %1").arg(NativePath::readable(item.path)).toStdString());
        const QByteArray bytes = *item.bytes;
        if (bytes.isEmpty())
            return {false, {}, std::nullopt};
        clearTarget(target);
        QSaveFile file(target);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw std::runtime_error(file.errorString().toStdString());
        return {true, {}, std::nullopt};
    } catch (const std::exception &error) {
        return {false, QString::fromLocal8Bit(error.what()), std::nullopt};
    }
}

QFuture<WriteOutcome> writeLater(const DroppedItem &item, const QString &target)
{
    return QtConcurrent::run(diskWorkPool(), [item, target] { return writeItem(item, target); });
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

    if (clientFolder.isEmpty()) {
        hooks.showError(s.add_client_drop_no_path(UnicodeText::shownIsolated(name)));
        co_return;
    }
    if (!QFileInfo(clientFolder).isDir()) {
        qInfo().noquote() << "[DROP] Folder fizycznie nie istnieje:" << clientFolder;
        hooks.showError(s.drop_files_no_directory_message());
        co_return;
    }
    const QString docsFolder = QDir(clientFolder).filePath(FileManager::kDocsFolder);
    if (!QFileInfo(docsFolder).isDir()) {
        hooks.showError(s.add_client_drop_no_docs());
        co_return;
    }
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
            qInfo().noquote() << "[DROP FILE] path=" + item.path << "name=" + fileName
                              << "fromPromise=" + QString(item.bytes || item.picture ? QStringLiteral("true")
                                                                                     : QStringLiteral("false"));
            if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
                if (!hooks.isShown())
                    co_return;
                const std::optional<QString> chosen = co_await resolveConflict(hooks, docsFolder, fileName);
                if (!chosen)
                    continue;
                target = *chosen;
            }
            qInfo().noquote() << "[DROP] Kopiuję plik:" << fileName;
            qInfo().noquote() << "[DROP] Do klienta:" << name;
            qInfo().noquote() << "[DROP] Oczekiwana ścieżka docelowa:" << target;
            const WriteOutcome outcome = co_await settle(writeLater(item, target));
            if (!outcome.error.isEmpty())
                throw std::runtime_error(outcome.error.toStdString());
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
        if (hooks.isShown())
            hooks.showError(s.drop_files_general_error_message());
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
