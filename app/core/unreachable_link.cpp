#include "app/core/unreachable_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace quorvel::app {

std::optional<UnreachableLink::Found> UnreachableLink::on(const QString &path)
{
    QString entry = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (;;) {
        const QByteArray native = QFile::encodeName(entry);
        struct stat info {};
        if (::lstat(native.constData(), &info) == 0) {
            // Everything above an entry that is there was reached; only the entry itself may lead nowhere.
            if (!S_ISLNK(info.st_mode))
                return std::nullopt;
            struct stat target {};
            if (::stat(native.constData(), &target) == 0)
                return std::nullopt;
            const int code = errno;
            // A target this user may not look at is there: the open says so.
            if (code == EACCES || code == EPERM)
                return std::nullopt;
            QByteArray written(4096, '\0');
            const ssize_t length = ::readlink(native.constData(), written.data(), size_t(written.size()));
            written.resize(length > 0 ? length : 0);
            return Found{entry, QFile::decodeName(written), code};
        }
        // Missing here: a link further up may be what leads nowhere.
        if (errno != ENOENT && errno != ENOTDIR)
            return std::nullopt;
        const qsizetype slash = entry.lastIndexOf(QLatin1Char('/'));
        if (slash <= 0)
            return std::nullopt;
        entry.truncate(slash);
    }
}

} // namespace quorvel::app
