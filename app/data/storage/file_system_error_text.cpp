#include "app/data/storage/file_system_error_text.h"

#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"

#include <cerrno>

namespace quorvel::app {

QString FileSystemErrorText::causeOf(const std::exception &error)
{
    const S s = S::current();
    const auto *disk = dynamic_cast<const FileSystemError *>(&error);
    if (!disk)
        return s.file_system_error_other(QString::fromUtf8(error.what()));
    switch (disk->osErrorCode()) {
    case EACCES:
    case EPERM:
        return s.file_system_error_no_access();
    case EROFS:
        return s.file_system_error_read_only();
    case ENOSPC:
    case EDQUOT:
        return s.file_system_error_no_space();
    case EEXIST:
    case ENOTEMPTY:
        return s.file_system_error_name_taken();
    case ENOENT:
        return s.file_system_error_missing();
    default:
        return s.file_system_error_other(disk->osMessage().isEmpty() ? disk->message() : disk->osMessage());
    }
}

} // namespace quorvel::app
