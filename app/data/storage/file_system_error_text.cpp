#include "app/data/storage/file_system_error_text.h"

#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"

#include <cerrno>
#include <cstring>

namespace quorvel::app {

QString FileSystemErrorText::causeOf(const std::exception &error)
{
    const QString known = knownCauseOf(error);
    if (!known.isEmpty())
        return known;
    const S s = S::current();
    const auto *disk = dynamic_cast<const FileSystemError *>(&error);
    if (!disk)
        return s.file_system_error_other(QString::fromUtf8(error.what()));
    return s.file_system_error_other(disk->osMessage().isEmpty() ? disk->message() : disk->osMessage());
}

QString FileSystemErrorText::causeOfCode(int code)
{
    const QString known = knownCauseOf(FileSystemError(QString(), QString(), code));
    return known.isEmpty() ? S::current().file_system_error_other(QString::fromLocal8Bit(std::strerror(code))) : known;
}

QString FileSystemErrorText::knownCauseOf(const std::exception &error)
{
    const S s = S::current();
    const auto *disk = dynamic_cast<const FileSystemError *>(&error);
    if (!disk)
        return QString();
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
        return QString();
    }
}

} // namespace quorvel::app
