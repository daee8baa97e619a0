#include "app/data/storage/file_manager.h"

#include "app/core/disk_work.h"
#include "app/core/local_files.h"
#include "app/core/stored_date_time.h"
#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "app/data/storage/folder_setting.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/path_guard.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/storage/storage_health_service.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

namespace {
const QString kDeletedSuffix = QStringLiteral("_DELETED");
// The fixed messages of folder creation; the callers show them as they are.
const QString kNoAccessMessage = QStringLiteral("Brak dostępu do katalogu zamówień");
const QString kSourceMissingMessage = QStringLiteral("Folder źródłowy nie istnieje: ");
const QString kIntoItselfMessage = QStringLiteral("Cannot copy a folder into itself: ");
const QString kCreateErrorMessage = QStringLiteral("Error creating directories");
const QString kWorkFolderMissingMessage = QStringLiteral("Nie udalo sie utworzyc katalogu zlecenia");

// What a piece of disk work on a worker thread ended with, and the folders it made.
struct DiskOutcome {
    std::optional<FileSystemError> fileSystemError;
    std::optional<QString> otherError;
    QStringList created;
};

QString join(const QString &folder, const QString &relative)
{
    return QDir::cleanPath(folder + QLatin1Char('/') + relative);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

// The setting directory_path; a relative path counts as not set.
QCoro::Task<std::optional<QString>> configuredRoot(SettingsStore &settings)
{
    const std::optional<QString> stored = co_await settings.getSettingSafe(settings_keys::kDirectoryPath);
    co_return FolderSetting::usable(stored, settings_keys::kDirectoryPath);
}

QFuture<DiskOutcome> createFoldersLater(const std::shared_ptr<StorageFileSystem> &disk, const QStringList &folders)
{
    return QtConcurrent::run(diskWorkPool(), [disk, folders]() -> DiskOutcome {
        DiskOutcome outcome;
        try {
            for (const QString &folder : folders)
                outcome.created += disk->createFolder(folder);
        } catch (const FileSystemError &error) {
            outcome.fileSystemError = error;
        } catch (const std::exception &error) {
            outcome.otherError = QString::fromLocal8Bit(error.what());
        }
        return outcome;
    });
}

// Innermost first; a folder that is not empty (or already gone) stays as it is.
void removeEmptyFoldersNow(const QStringList &folders)
{
    for (auto folder = folders.crbegin(); folder != folders.crend(); ++folder) {
        if (::rmdir(QFile::encodeName(*folder).constData()) != 0 && errno != ENOENT)
            qWarning("[FileManager] Folder left in place: %s (%s)", qUtf8Printable(*folder), std::strerror(errno));
    }
}

// Handed to the pool outside any coroutine body (GCC 12 may destroy a lambda's captures inside one twice).
QFuture<void> removeFoldersLater(const QStringList &folders)
{
    return QtConcurrent::run(diskWorkPool(), [folders] { removeEmptyFoldersNow(folders); });
}

bool skipped(const QString &name, const QString &prefix, const QString &foldedPrefix)
{
    return FileManager::normalizeForComparison(name).startsWith(foldedPrefix) || name.startsWith(prefix);
}

// `made` gathers the folders and files the copy has made, so that a copy that fails can take them away again. Each
// file is written whole under a temporary name and then renamed into place (over a file of its name in the new order
// folder, which the program has just made itself).
void copyTree(const QString &source, const QString &target, const QString &prefix, const QString &foldedPrefix,
              QStringList &made)
{
    if (!QFileInfo(source).isDir())
        throw FileSystemError(kSourceMissingMessage + source, source);
    made += StorageFileSystem::system()->createFolder(target);
    QDirIterator entries(source, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    while (entries.hasNext()) {
        entries.next();
        const QFileInfo entry = entries.fileInfo();
        if (skipped(entry.fileName(), prefix, foldedPrefix))
            continue;
        const QString destination = join(target, entry.fileName());
        if (entry.isSymLink())
            continue;
        if (entry.isDir()) {
            copyTree(entry.filePath(), destination, prefix, foldedPrefix, made);
        } else if (entry.isFile()) {
            const bool existed = QFileInfo(destination).exists() || QFileInfo(destination).isSymLink();
            const std::optional<LocalFiles::Failure> failure =
                LocalFiles::copyFile(entry.filePath(), destination, LocalFiles::AtTarget::replace);
            if (failure)
                FileSystemError::raise(QStringLiteral("Cannot copy file to %1").arg(destination), destination,
                                       failure->code, failure->text);
            if (!existed)
                made.append(destination);
        }
    }
}

// What a copy that failed had made, innermost last and so taken away first; a folder that holds something else stays.
void takeAwayNow(const QStringList &made)
{
    for (auto entry = made.crbegin(); entry != made.crend(); ++entry) {
        const QByteArray native = QFile::encodeName(*entry);
        struct stat info {};
        if (::lstat(native.constData(), &info) != 0)
            continue;
        if (S_ISDIR(info.st_mode))
            ::rmdir(native.constData());
        else
            ::unlink(native.constData());
    }
}

// Marks an order's folder deleted on a disk worker; the new path is the one entry of `created`.
QFuture<DiskOutcome> markDeletedLater(const std::shared_ptr<StorageFileSystem> &disk, const QString &workFolder)
{
    return QtConcurrent::run(diskWorkPool(), [disk, workFolder]() -> DiskOutcome {
        DiskOutcome outcome;
        try {
            if (const std::optional<QString> marked = FileManager::markParentDirectoryAsDeleted(workFolder, *disk))
                outcome.created.append(*marked);
        } catch (const FileSystemError &error) {
            outcome.fileSystemError = error;
        } catch (const std::exception &error) {
            outcome.otherError = QString::fromLocal8Bit(error.what());
        }
        return outcome;
    });
}

QFuture<DiskOutcome> renameFolderLater(const std::shared_ptr<StorageFileSystem> &disk, const QString &from,
                                       const QString &to)
{
    return QtConcurrent::run(diskWorkPool(), [disk, from, to]() -> DiskOutcome {
        DiskOutcome outcome;
        try {
            disk->renameFolder(from, to);
        } catch (const FileSystemError &error) {
            outcome.fileSystemError = error;
        } catch (const std::exception &error) {
            outcome.otherError = QString::fromLocal8Bit(error.what());
        }
        return outcome;
    });
}

QFuture<DiskOutcome> copyLater(const QString &source, const QString &target, const QString &prefix)
{
    return QtConcurrent::run(diskWorkPool(), [source, target, prefix]() -> DiskOutcome {
        QStringList made;
        try {
            copyTree(source, target, prefix, FileManager::normalizeForComparison(prefix), made);
        } catch (const FileSystemError &error) {
            takeAwayNow(made);
            return {error, std::nullopt};
        } catch (const std::exception &error) {
            takeAwayNow(made);
            return {std::nullopt, QString::fromLocal8Bit(error.what())};
        }
        return {};
    });
}

QCoro::Task<DiskOutcome> settle(QFuture<DiskOutcome> work)
{
    co_return co_await work;
}

QCoro::Task<> settleVoid(QFuture<void> work)
{
    co_await work;
}

QStringList customFolders(const std::optional<QString> &setting, const QString &orderFolder)
{
    QStringList folders;
    if (!setting)
        return folders;
    for (const QString &entry : setting->split(QLatin1Char(','))) {
        // An empty entry names the order folder itself.
        const QString relative = PathGuard::relativeFolders(entry, QStringLiteral("a custom subfolder"));
        if (!relative.isEmpty())
            folders.append(join(orderFolder, relative));
    }
    return folders;
}

const std::map<char32_t, char32_t> &foldedLetters()
{
    static const std::map<char32_t, char32_t> letters = [] {
        std::map<char32_t, char32_t> map;
        const auto add = [&map](const char *utf8, char32_t base) {
            for (const char32_t c : QString::fromUtf8(utf8).toUcs4())
                map[c] = base;
        };
        add("ĄÁÀÂÄÃÅ", U'A');
        add("ąáàâäãå", U'a');
        add("ĆÇ", U'C');
        add("ćç", U'c');
        add("ĘÉÈÊË", U'E');
        add("ęéèêë", U'e');
        add("ÍÌÎÏ", U'I');
        add("íìîï", U'i');
        add("Ł", U'L');
        add("ł", U'l');
        add("ŃÑ", U'N');
        add("ńñ", U'n');
        add("ÓÒÔÖÕ", U'O');
        add("óòôöõ", U'o');
        add("Ś", U'S');
        add("ś", U's');
        add("ÚÙÛÜ", U'U');
        add("úùûü", U'u');
        add("Ÿ", U'Y');
        add("ÿ", U'y');
        add("ŹŻ", U'Z');
        add("źż", U'z');
        return map;
    }();
    return letters;
}

bool isDroppedMark(char32_t c)
{
    return (c >= 0x0300 && c <= 0x0304) || (c >= 0x0307 && c <= 0x030C) || c == 0x0327 || c == 0x0328;
}
} // namespace

FileManager::FileManager(SettingsStore &settings, StorageHealthService &storageHealth)
    : m_settings(settings), m_storageHealth(storageHealth)
{
}

QCoro::Task<> FileManager::requireHealthyStorage()
{
    const StorageHealthResult health = co_await m_storageHealth.ensureHealthy(true);
    if (health.state != StorageHealthState::ok)
        throw FileSystemError(health.message.value_or(kNoAccessMessage), health.path.value_or(QString()));
}

QCoro::Task<QString> FileManager::getConfiguredDirectoryPath()
{
    const std::optional<QString> root = co_await configuredRoot(m_settings);
    co_return root ? *root : documentsFolder();
}

QString FileManager::startAccessingSecurityScopedResource(const QString &path)
{
    return path;
}

QCoro::Task<QString> FileManager::catalogFolder()
{
    return catalogFolder(m_settings);
}

QCoro::Task<QString> FileManager::catalogFolder(SettingsStore &settings)
{
    const std::optional<QString> root = co_await configuredRoot(settings);
    const std::optional<QString> name = co_await settings.getSettingSafe(settings_keys::kCatalogName);
    const QString base = startAccessingSecurityScopedResource(root && !root->isEmpty() ? *root : documentsFolder());
    co_return catalogFolderOf(base, name.value_or(QString()));
}

QString FileManager::catalogFolderOf(const QString &root, const QString &catalogName)
{
    if (root.isEmpty())
        throw FileSystemError(QStringLiteral("No root folder for the orders"));
    const QString catalog = catalogName.isEmpty() ? kDefaultCatalogName : catalogName;
    return join(root, PathGuard::component(catalog, QStringLiteral("the orders catalog")));
}

QCoro::Task<QString> FileManager::clientDirectoryPath(QString clientName)
{
    const QString catalog = co_await catalogFolder();
    const QString clientFolder = join(catalog, PathGuard::component(clientName, QStringLiteral("the client")));
    if (!PathGuard::isInside(clientFolder, catalog))
        throw FileSystemError(QStringLiteral("Folder outside the orders catalog refused"), clientFolder);
    co_return clientFolder;
}

QCoro::Task<QString> FileManager::createClientDirectory(QString clientName)
{
    const ClientDirectory made = co_await makeClientDirectory(std::move(clientName));
    co_return made.folder;
}

QCoro::Task<FileManager::ClientDirectory> FileManager::makeClientDirectory(QString clientName)
{
    co_await requireHealthyStorage();
    const QString clientFolder = co_await clientDirectoryPath(clientName);
    const QStringList folders = QStringList() << clientFolder << join(clientFolder, FileManager::kDocsFolder);
    const DiskOutcome outcome = co_await settle(createFoldersLater(m_storageHealth.fileSystem(), folders));
    std::optional<FileSystemError> failure = outcome.fileSystemError;
    if (!failure && outcome.otherError)
        failure = FileSystemError(*outcome.otherError, clientFolder);
    if (failure) {
        // A client folder without its "_Docs" (a full drive refusing the second folder) is taken back.
        co_await removeFoldersIfEmpty(outcome.created);
        throw *failure;
    }
    co_return ClientDirectory{clientFolder, outcome.created};
}

QCoro::Task<QString> FileManager::createOrderDirectory(QString clientName, QString orderNumber, QString ordererName,
                                                       QString createdAt, QString description)
{
    const OrderDirectory made =
        co_await makeOrderDirectory(std::move(clientName), std::move(orderNumber), std::move(ordererName),
                                    std::move(createdAt), std::move(description));
    co_return made.workFolder;
}

QCoro::Task<> FileManager::removeFoldersIfEmpty(QStringList folders)
{
    return settleVoid(removeFoldersLater(folders));
}

QCoro::Task<FileManager::OrderDirectory> FileManager::makeOrderDirectory(QString clientName, QString orderNumber,
                                                                         QString ordererName, QString createdAt,
                                                                         QString description)
{
    co_await requireHealthyStorage();
    const QString catalog = co_await catalogFolder();
    const QString stamp = formatDate(createdAt);

    const OrderFolderFormat format = co_await OrderFolderFormat::load(m_settings);
    const QDateTime created = StoredDateTime::parse(createdAt).value().instant(); // formatDate read it above
    // Every name is cut to what a folder name may take, the text the user typed shortened and what follows it (the
    // number, the date, the time stamp) kept whole.
    bool shortened = false;
    QString folderName = format.buildName(clientName, description, created, orderNumber, std::nullopt, &shortened);
    PathGuard::FittedName order{folderName, shortened};
    if (folderName.trimmed().isEmpty())
        order = PathGuard::component(clientName, QStringLiteral("the order"), QLatin1Char('.') + orderNumber);
    const PathGuard::FittedName client = PathGuard::component(clientName, QStringLiteral("the client"), QString());
    const PathGuard::FittedName work =
        PathGuard::component(ordererName, QStringLiteral("the orderer"), QLatin1Char('_') + stamp);

    const QString clientFolder = join(catalog, client.name);
    const QString orderFolder = join(clientFolder, PathGuard::component(order.name, QStringLiteral("the order")));
    const QString workFolder = join(orderFolder, work.name);
    const std::optional<QString> custom = co_await m_settings.getSettingSafe(settings_keys::kCustomDirectories);
    const QStringList subfolders = customFolders(custom, orderFolder);
    const QStringList folders = QStringList() << orderFolder << workFolder << subfolders;
    for (const QString &folder : folders)
        if (!PathGuard::isInside(folder, catalog))
            throw FileSystemError(QStringLiteral("Folder outside the orders catalog refused"), folder);
    // A subfolder belongs to its order: one that a link would lead elsewhere, even inside the catalog, is refused.
    for (const QString &folder : subfolders)
        if (!PathGuard::isInside(folder, orderFolder))
            throw FileSystemError(QStringLiteral("Folder outside the order folder refused"), folder);

    const DiskOutcome outcome = co_await settle(createFoldersLater(m_storageHealth.fileSystem(), folders));
    std::optional<FileSystemError> failure = outcome.fileSystemError;
    if (!failure && outcome.otherError)
        failure = FileSystemError(kCreateErrorMessage, QFileInfo(catalog).absolutePath());
    if (!failure && !QFileInfo(workFolder).isDir())
        failure = FileSystemError(kWorkFolderMissingMessage, workFolder);
    if (failure) {
        // Half a tree (a full drive refusing the next folder) is taken back; folders that were there stay.
        co_await removeFoldersIfEmpty(outcome.created);
        throw *failure;
    }
    OrderDirectory made;
    made.workFolder = workFolder;
    made.created = outcome.created;
    made.shortened = client.shortened || order.shortened || work.shortened;
    co_return made;
}

QString FileManager::formatDate(const QString &isoDateTime)
{
    const std::optional<StoredDateTime> stored = StoredDateTime::parse(isoDateTime);
    if (!stored)
        throw std::invalid_argument(QStringLiteral("Invalid date format: %1").arg(isoDateTime).toStdString());
    // A time that names its zone is written as UTC; one without a zone as it stands, also in an hour the clocks skip.
    const QDateTime utc = stored->hasOffset() ? stored->instant().toUTC() : QDateTime();
    const QDate date = stored->hasOffset() ? utc.date() : stored->date();
    const QTime time = stored->hasOffset() ? utc.time() : stored->wallTime();
    return time.toString(QStringLiteral("HH.mm-")) + date.toString(QStringLiteral("dd-MM-")) +
           QString::number(date.year());
}

std::optional<QString> FileManager::markParentDirectoryAsDeleted(const QString &path)
{
    return markParentDirectoryAsDeleted(path, *StorageFileSystem::system());
}

std::optional<QString> FileManager::markParentDirectoryAsDeleted(const QString &path, StorageFileSystem &disk)
{
    if (path.isEmpty() || !QFileInfo(path).isDir())
        return std::nullopt;
    const QString parent = QFileInfo(QDir::cleanPath(path)).absolutePath();
    QString target = parent + kDeletedSuffix;
    for (int suffix = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++suffix)
        target = parent + kDeletedSuffix + u'_' + QString::number(suffix);
    // The file system never replaces what lies at the target: a name taken meanwhile fails with EEXIST.
    disk.renameFolder(parent, target);
    return target;
}

QCoro::Task<std::optional<QString>> FileManager::markOrderFolderDeleted(QString workFolder)
{
    const std::shared_ptr<StorageFileSystem> disk = m_storageHealth.fileSystem();
    DiskOutcome outcome = co_await settle(markDeletedLater(disk, workFolder));
    if (outcome.fileSystemError)
        throw *outcome.fileSystemError;
    if (outcome.otherError)
        throw FileSystemError(*outcome.otherError, workFolder);
    co_return outcome.created.isEmpty() ? std::nullopt : std::optional<QString>(outcome.created.first());
}

QCoro::Task<> FileManager::renameFolder(QString from, QString to)
{
    const DiskOutcome outcome = co_await settle(renameFolderLater(m_storageHealth.fileSystem(), from, to));
    if (outcome.fileSystemError)
        throw *outcome.fileSystemError;
    if (outcome.otherError)
        throw FileSystemError(*outcome.otherError, from);
}

QCoro::Task<bool> FileManager::isOrderFolderInCatalog(QString workFolder)
{
    if (workFolder.isEmpty())
        co_return false;
    QString catalog;
    try {
        catalog = co_await catalogFolder();
    } catch (const FileSystemError &) {
        co_return false;
    }
    const QString orderFolder = QFileInfo(QDir::cleanPath(workFolder)).absolutePath();
    // Catalog, client folder, order folder: an order folder is at least two levels down.
    co_return PathGuard::depthInside(orderFolder, catalog) >= 2;
}

QCoro::Task<> FileManager::copyDirectory(QString source, QString target, QString skipPrefix)
{
    if (!QFileInfo(source).isDir())
        throw FileSystemError(kSourceMissingMessage + source, source);
    // Onto itself every file would be removed before it is read, and into its own subfolder the copy would go on
    // copying what it has just made. A folder copied onto itself already holds everything.
    const QString from = PathGuard::resolved(source);
    const QString to = PathGuard::resolved(target);
    if (from == to)
        co_return;
    if (PathGuard::isInside(to, from))
        throw FileSystemError(kIntoItselfMessage + target, target);
    const DiskOutcome outcome = co_await settle(copyLater(source, target, skipPrefix));
    if (outcome.fileSystemError)
        throw *outcome.fileSystemError;
    if (outcome.otherError)
        throw FileSystemError(*outcome.otherError, source);
}

QString FileManager::normalizeForComparison(const QString &text)
{
    const std::map<char32_t, char32_t> &letters = foldedLetters();
    QList<char32_t> out;
    for (const char32_t c : text.toUcs4()) {
        if (isDroppedMark(c))
            continue;
        const auto folded = letters.find(c);
        out.append(folded == letters.end() ? c : folded->second);
    }
    return QString::fromUcs4(out.constData(), out.size()).toLower();
}

} // namespace quorvel::app
