#include "app/data/db/write_failure_text.h"

#include "app/data/db/database_unavailable.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/l10n/s.h"
#include "engine/db/database_error.h"

#include <cerrno>

namespace quorvel::app {

QString WriteFailureText::causeOf(const std::exception &error)
{
    if (dynamic_cast<const FileSystemError *>(&error))
        return FileSystemErrorText::causeOf(error);
    const S s = S::current();
    const auto *database = dynamic_cast<const engine::DatabaseError *>(&error);
    switch (database ? database->writeTrouble() : engine::WriteTrouble::none) {
    case engine::WriteTrouble::readOnlyDrive:
        return s.save_failure_drive_read_only();
    case engine::WriteTrouble::readOnlyFile:
        return s.save_failure_file_read_only();
    case engine::WriteTrouble::folderNotWritable:
        return s.save_failure_folder_not_writable();
    case engine::WriteTrouble::fullDrive:
        return s.save_failure_full();
    case engine::WriteTrouble::none:
        break;
    }
    if (database && database->systemError() == EROFS)
        return s.save_failure_drive_read_only();
    switch (DatabaseUnavailable::faultOf(error)) {
    case DatabaseFault::full:
        return s.save_failure_full();
    case DatabaseFault::readOnly:
        return s.save_failure_read_only();
    case DatabaseFault::busy:
    case DatabaseFault::anotherCopy:
        return s.save_failure_busy();
    case DatabaseFault::noAccess:
        return s.save_failure_no_access();
    case DatabaseFault::io:
        return s.save_failure_io();
    default:
        // SQLite's own words stay in the error log.
        return s.save_failure_other();
    }
}

} // namespace quorvel::app
