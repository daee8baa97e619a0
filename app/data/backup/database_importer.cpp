#include "app/data/backup/database_importer.h"

#include "app/data/db/settings_keys.h"
#include "app/data/db/settings_store.h"
#include "engine/platform/long_work.h"

#include "app/data/backup/backup_encryption_service.h"
#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_files.h"
#include "app/data/backup/backup_service.h"
#include "app/data/backup/database_file_validator.h"
#include "app/data/backup/database_restorer.h"
#include "app/data/backup/durable_files.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "app/data/db/table_names.h"
#include "app/data/storage/file_system_error.h"

#include "engine/platform/regular_file.h"

#include <QFile>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <cerrno>
#include <exception>
#include <memory>

#include <unistd.h>

namespace quorvel::app {

namespace {

// The file opened as a regular file, never waiting on a pipe, socket or device; throws why not.
std::unique_ptr<engine::RegularFile> openRegular(const QString &path)
{
    auto file = std::make_unique<engine::RegularFile>(QFile::encodeName(path));
    switch (file->status()) {
    case engine::RegularFile::Status::opened:
        return file;
    case engine::RegularFile::Status::notRegular:
        throw BackupError(BackupError::Kind::NotRegularFile,
                          QStringLiteral("Only a regular file can be imported: ") + path);
    case engine::RegularFile::Status::cannotOpen:
    case engine::RegularFile::Status::cannotRead:
        break;
    }
    FileSystemError::raise(QStringLiteral("Cannot read the file"), path, file->error());
}

// The first bytes of the file: enough to tell a container.
QByteArray firstBytes(const QString &path)
{
    const std::unique_ptr<engine::RegularFile> file = openRegular(path);
    QByteArray head(8, Qt::Uninitialized);
    const ssize_t read = ::read(file->descriptor(), head.data(), head.size());
    if (read < 0)
        FileSystemError::raise(QStringLiteral("Cannot read the file"), path, errno);
    head.truncate(read);
    return head;
}

// The first bytes of a file, or what reading them threw.
struct HeadRead {
    QByteArray head;
    std::exception_ptr error;
};

QFuture<HeadRead> readHead(QString path)
{
    return QtConcurrent::run(engine::longWorkPool(), [path = std::move(path)] {
        HeadRead read;
        try {
            read.head = firstBytes(path);
        } catch (...) {
            read.error = std::current_exception();
        }
        return read;
    });
}

// The first bytes of the file read on the thread pool, so that a slow drive holds up no event loop; whatever the
// reading throws reaches the caller.
QCoro::Task<QByteArray> firstBytesOnPool(QString path)
{
    HeadRead read = co_await readHead(std::move(path));
    if (read.error)
        std::rethrow_exception(read.error);
    co_return read.head;
}

// Whether the file may take the register's place: a whole database of ours, at this version or an older one, which
// opens brought up to date as at the start. Another program's file, one without tables (it would open as an empty
// register) and one of a newer version (whose later tables and columns this program would not keep up) may not.
QCoro::Task<bool> isImportable(QString path)
{
    const std::optional<DatabaseFileValidator::Contents> contents = co_await DatabaseFileValidator::contents(path);
    co_return contents && contents->layout == DatabaseSchema::Layout::ours && contents->version <= tables::kVersion;
}

// The settings of this computer that an import keeps, each as stored before it (none: not stored).
struct MachineSettings {
    std::optional<QString> useBridge;
    std::optional<QString> bridgePath;
};

QCoro::Task<MachineSettings> machineSettings(SettingsStore &settings)
{
    MachineSettings machine;
    machine.useBridge = co_await settings.getSettingSafe(settings_keys::kUseBridge);
    machine.bridgePath = co_await settings.getSettingSafe(settings_keys::kBridgePath);
    co_return machine;
}

QCoro::Task<> restoreMachineSettings(SettingsStore &settings, MachineSettings machine)
{
    // Not stored here counts as off and no program.
    co_await settings.insertOrUpdateSetting(settings_keys::kUseBridge,
                                            machine.useBridge.value_or(QStringLiteral("false")));
    co_await settings.insertOrUpdateSetting(settings_keys::kBridgePath, machine.bridgePath.value_or(QString()));
}

} // namespace

DatabaseImporter::DatabaseImporter(DatabaseHelper &helper, BackupService &backups)
    : m_helper(helper), m_backups(backups)
{
}

QCoro::Task<> DatabaseImporter::checkFile(QString file)
{
    co_await firstBytesOnPool(std::move(file));
}

bool DatabaseImporter::isEncrypted(const QString &file, const QByteArray &head)
{
    return BackupFiles::isEncryptedBackupPath(file) || BackupEncryptionService::looksEncrypted(head);
}

QCoro::Task<> DatabaseImporter::importDatabaseFromFile(QString file, std::optional<QString> password)
{
    // Refused before the backup lock is taken: nothing waits on a pipe while backups wait on it.
    const QByteArray head = co_await firstBytesOnPool(file);
    const BackupLock::Guard guard = co_await m_backups.lock().acquire();
    const bool encrypted = isEncrypted(file, head);
    QString source = file;
    DatabaseRestorer::DecryptedBackup decrypted;
    if (encrypted) {
        if (!password)
            password = co_await m_backups.getBackupEncryptionPassword();
        if (!password)
            throw BackupError(BackupError::Kind::State, QStringLiteral("Missing password for encrypted backup"));
        decrypted = co_await DatabaseRestorer::decryptBackupToTempFile(file, *password);
        source = decrypted.file;
    }
    // Checked before anything of the register moves: a file refused leaves it, and the copy of the last import, as
    // they were.
    if (!co_await isImportable(source))
        throw BackupError(BackupError::Kind::State, QStringLiteral("Invalid database file"));

    // Which program opens folders belongs to this computer, not to the register: a file from another computer must
    // not make the next folder open start a program named there.
    const MachineSettings machine = co_await machineSettings(m_helper.settings());

    // Closed first, so the ".bak" copy holds everything written so far and nothing writes while the file moves.
    const QString databasePath = m_helper.databaseFilePath();
    co_await m_helper.closeConnection();
    co_await backupDatabase(databasePath);
    co_await putInPlace(source, databasePath);

    bool reopened = false;
    QString failure;
    try {
        co_await m_helper.ourDatabase();
        reopened = true;
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (reopened) {
        co_await restoreMachineSettings(m_helper.settings(), machine);
        co_return;
    }
    // The imported file does not open as the application's database: the previous one comes back.
    qWarning("[DatabaseHelper] The imported database does not open; putting the previous one back");
    m_helper.dropConnection();
    co_await putInPlace(databasePath + kBackupSuffix, databasePath);
    throw BackupError(BackupError::Kind::State, failure);
}

QCoro::Task<> DatabaseImporter::backupDatabase(QString databasePath)
{
    co_await DurableFiles::copyAsync(databasePath, databasePath + kBackupSuffix);
}

QCoro::Task<> DatabaseImporter::putInPlace(QString source, QString databasePath)
{
    // The replaced file was closed cleanly, so its journal files hold nothing; left beside the new file they
    // would be read as part of it.
    DurableFiles::removeCompanions(databasePath);
    co_await DurableFiles::copyAsync(source, databasePath);
}

} // namespace quorvel::app
