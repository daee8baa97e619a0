#pragma once

#include "app/data/storage/file_system_error.h"

#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

class SettingsStore;
class StorageFileSystem;
class StorageHealthService;

// The orders folder tree on disk: the configured root and its catalog folder, a folder per client (with "_Docs"), a
// folder per order named by OrderFolderFormat with the configured subfolders and the work folder inside it, the
// marking of a deleted order's folder and the copying of a folder tree. Keeps no state; folder work runs off the UI
// thread. Names typed by the user become single folder names (PathGuard), so every folder made lies inside the
// catalog folder.
class FileManager {
public:
    // The folder inside every client folder that holds the client's documents.
    static inline const QString kDocsFolder = QStringLiteral("_Docs");
    // The catalog name used while the setting catalog_name is absent or empty.
    static inline const QString kDefaultCatalogName = QStringLiteral("Orders");

    // Reads the root, catalog name and subfolders from the settings; every folder made is checked by the probe first.
    FileManager(SettingsStore &settings, StorageHealthService &storageHealth);

    // The setting directory_path when its row exists, else the user's documents folder. A relative path counts as no
    // row (FolderSetting), here and wherever the root is read.
    QCoro::Task<QString> getConfiguredDirectoryPath();
    // The path to use for a folder the user picked: on this system always the path itself.
    static QString startAccessingSecurityScopedResource(const QString &path);

    // The catalog folder that client folders go into: root (directory_path, or the documents folder when absent or
    // empty) joined with the catalog name (catalog_name, or "Orders" when absent or empty). The storage probe checks
    // this same folder. Throws FileSystemError when the catalog name cannot be a folder name.
    QCoro::Task<QString> catalogFolder();
    static QCoro::Task<QString> catalogFolder(SettingsStore &settings);
    // The catalog folder of a root (not empty) and a catalog name ("Orders" when empty), as catalogFolder builds it.
    static QString catalogFolderOf(const QString &root, const QString &catalogName);
    // Where the folder of a client of this name lies (made or not).
    QCoro::Task<QString> clientDirectoryPath(QString clientName);

    // After a forced storage probe, creates the client's folder and its "_Docs" folder where missing; returns the
    // client folder. Throws FileSystemError (the probe's message when storage is not ready).
    QCoro::Task<QString> createClientDirectory(QString clientName);
    // The same, also telling which of the two folders it made (outermost first), so that a client whose row cannot
    // be written afterwards leaves no folder behind. When making them fails, those it made are removed again while
    // they are empty.
    struct ClientDirectory {
        QString folder;
        QStringList created;
    };
    QCoro::Task<ClientDirectory> makeClientDirectory(QString clientName);
    // After a forced storage probe, creates the order folder (named by the folder-name rule), the work folder
    // (orderer, "_", formatDate(createdAt)) and the custom_directories subfolders where missing; returns the work
    // folder. Throws FileSystemError, or std::invalid_argument for a creation time that is no ISO-8601 text.
    QCoro::Task<QString> createOrderDirectory(QString clientName, QString orderNumber, QString ordererName,
                                              QString createdAt, QString description);
    // The same, also telling which folders it made (outermost first), so that a creation that fails afterwards can
    // take back exactly those. When making them fails, those it made are removed again while they are empty.
    // Names too long for a folder are cut to fit (PathGuard::fitted, OrderFolderFormat::buildName): `shortened`
    // tells whether the client's, the order's or the work folder's name had to be.
    struct OrderDirectory {
        QString workFolder;
        QStringList created;
        bool shortened = false;
    };
    QCoro::Task<OrderDirectory> makeOrderDirectory(QString clientName, QString orderNumber, QString ordererName,
                                                   QString createdAt, QString description);
    // Deletes the folders, innermost first (the reverse of the order given), each only while it is empty: a folder
    // that holds anything stays, and so do the folders around it. Never throws; what stays is logged.
    static QCoro::Task<> removeFoldersIfEmpty(QStringList folders);

    // The work folder's time stamp: "HH.mm-dd-MM-yyyy" of an ISO-8601 date-time (local time when it names no zone).
    // Throws std::invalid_argument for a text that is not one.
    static QString formatDate(const QString &isoDateTime);

    // When a folder exists at `path` (an order's work folder), renames its parent (the order folder) to the parent's
    // path followed by "_DELETED", or by "_DELETED_1", "_DELETED_2"… when that name is taken, through `disk` (the
    // real file system when not given); the new path. A path with no folder changes nothing (none). A failed rename
    // throws FileSystemError with the system's error.
    static std::optional<QString> markParentDirectoryAsDeleted(const QString &path);
    static std::optional<QString> markParentDirectoryAsDeleted(const QString &path, StorageFileSystem &disk);
    // The same on a disk worker, through the storage's file system (StorageHealthService::fileSystem).
    QCoro::Task<std::optional<QString>> markOrderFolderDeleted(QString workFolder);
    // Renames a folder on a disk worker through the storage's file system, never over an existing entry. Throws
    // FileSystemError with the system's error.
    QCoro::Task<> renameFolder(QString from, QString to);
    // Whether an order folder taken from a stored work-folder path may be renamed or made again: the work folder's
    // parent lies inside a client folder of the configured catalog folder.
    QCoro::Task<bool> isOrderFolderInCatalog(QString workFolder);

    // Copies the source's tree into the target (created when missing; files of the same name are overwritten),
    // leaving out at every depth each entry whose name starts with `skipPrefix`, compared as written or folded by
    // normalizeForComparison; links are left out. A missing source, or a target inside the source, throws
    // FileSystemError; a target that is the source itself changes nothing.
    static QCoro::Task<> copyDirectory(QString source, QString target, QString skipPrefix);

    // Lower case without Polish and Western European accents and without combining marks: "Łódź" -> "lodz".
    static QString normalizeForComparison(const QString &text);

private:
    // Folder creation ends here when the storage probe did not find the catalog folder writable.
    QCoro::Task<> requireHealthyStorage();

    SettingsStore &m_settings;
    StorageHealthService &m_storageHealth;
};

} // namespace quorvel::app
