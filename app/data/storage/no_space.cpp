#include "app/data/storage/no_space.h"

#include "app/data/storage/file_system_error.h"

#include <QStringList>

#include <cerrno>
#include <cstring>

namespace quorvel::app {

namespace {

// The words of the error numbers as Qt's file devices and the C library give them, in English; the C library's own
// words in the language of the system are added where they are looked up.
const QStringList kEnglishTexts{QStringLiteral("No space left on device"), QStringLiteral("Disk quota exceeded"),
                                QStringLiteral("database or disk is full")};

} // namespace

bool NoSpace::isErrorNumber(int code)
{
    return code == ENOSPC || code == EDQUOT;
}

bool NoSpace::isInText(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QString &known : kEnglishTexts) {
        if (text.contains(known, Qt::CaseInsensitive))
            return true;
    }
    for (const int code : {ENOSPC, EDQUOT}) {
        const QString local = QString::fromLocal8Bit(std::strerror(code));
        if (!local.isEmpty() && text.contains(local, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool NoSpace::isCauseOf(const std::exception &error)
{
    if (const auto *fileSystem = dynamic_cast<const FileSystemError *>(&error))
        return isErrorNumber(fileSystem->osErrorCode()) || isInText(fileSystem->osMessage()) ||
               isInText(fileSystem->message());
    return isInText(QString::fromUtf8(error.what()));
}

} // namespace quorvel::app
