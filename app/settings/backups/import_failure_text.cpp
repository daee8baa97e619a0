#include "app/settings/backups/import_failure_text.h"

#include "app/core/unicode_text.h"
#include "app/data/backup/backup_error.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"

#include <cerrno>

namespace quorvel::app::import_failure_text {

namespace {

// The importer's two refusals of its own state, by the messages it gives them.
const QString kMissingPassword = QStringLiteral("Missing password for encrypted backup");
const QString kInvalidDatabase = QStringLiteral("Invalid database file");

QString ofBackupError(const BackupError &error, const S &s)
{
    switch (error.kind()) {
    case BackupError::Kind::InvalidArgument:
        return s.options_db_password_empty_error();
    case BackupError::Kind::Format:
    case BackupError::Kind::OutOfRange:
        return s.options_db_import_not_a_backup();
    case BackupError::Kind::Authentication:
        return s.options_db_import_wrong_password();
    case BackupError::Kind::NotRegularFile:
        return s.options_db_import_not_regular_file();
    case BackupError::Kind::State:
        break;
    }
    if (error.message() == kMissingPassword)
        return s.options_db_missing_password_error();
    if (error.message() == kInvalidDatabase)
        return s.options_db_import_not_a_database();
    return s.options_db_import_not_opened(error.message());
}

QString ofFileSystemError(const FileSystemError &error, const S &s)
{
    switch (error.osErrorCode()) {
    case ENOSPC:
        return s.options_db_import_no_space();
    case EACCES:
    case EPERM:
        // The chosen file's path is set into the sentence isolated, as every name from outside.
        return s.options_db_import_no_access(UnicodeText::shownIsolated(error.path()));
    case EROFS:
        return s.options_db_import_read_only(UnicodeText::shownIsolated(error.path()));
    default:
        return s.options_db_import_copy_failed(error.osMessage().isEmpty() ? error.message() : error.osMessage());
    }
}

} // namespace

QString of(const std::exception &error)
{
    const S s = S::current();
    if (const auto *backup = dynamic_cast<const BackupError *>(&error))
        return ofBackupError(*backup, s);
    if (const auto *disk = dynamic_cast<const FileSystemError *>(&error))
        return ofFileSystemError(*disk, s);
    return QString::fromUtf8(error.what());
}

} // namespace quorvel::app::import_failure_text
