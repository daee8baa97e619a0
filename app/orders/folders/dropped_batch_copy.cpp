#include "app/orders/folders/dropped_batch_copy.h"

#include "app/core/disk_work.h"
#include "app/l10n/s.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtConcurrent>

#include <qcoro/qcorofuture.h>

#include <stdexcept>
#include <unistd.h>

namespace quorvel::app {

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

bool existsAt(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// What a link holds, as written in it (relative or absolute).
QString linkText(const QString &path)
{
    const QByteArray local = QFile::encodeName(path);
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink(local.constData(), buffer.data(), buffer.size());
    if (length < 0)
        fail(QStringLiteral("Cannot read the link %1").arg(path));
    buffer.truncate(length);
    return QFile::decodeName(buffer);
}

// A file (or link) at the target gives way; a folder there does not.
void clearFileAt(const QString &target)
{
    const QFileInfo existing(target);
    if (!existing.exists() && !existing.isSymLink())
        return;
    if (existing.isDir() && !existing.isSymLink())
        fail(QStringLiteral("A folder stands at %1").arg(target));
    if (!QFile::remove(target))
        fail(QStringLiteral("Cannot replace %1").arg(target));
}

void copyFile(const QString &source, const QString &target)
{
    clearFileAt(target);
    QFile file(source);
    if (!file.copy(target))
        fail(QStringLiteral("Cannot copy %1 to %2: %3").arg(source, target, file.errorString()));
}

// The base name of a dropped path as written (trailing separators aside); "." and ".." name no entry of their own.
QString itemName(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    const QString name = path.mid(path.lastIndexOf(u'/') + 1);
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

// Whether `path` is `folder` or lies inside it, as written once cleaned.
bool isWithin(const QString &path, const QString &folder)
{
    const QString cleanPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString cleanFolder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    return cleanPath == cleanFolder || cleanPath.startsWith(cleanFolder + u'/');
}

// The failure's text, empty when the copy succeeded.
QFuture<QString> copyLater(const QString &source, const QString &target)
{
    return QtConcurrent::run(diskWorkPool(), [source, target] {
        try {
            DroppedBatchCopy::copyItem(source, target);
            return QString();
        } catch (const std::exception &error) {
            return QString::fromLocal8Bit(error.what());
        }
    });
}

QCoro::Task<std::optional<QString>> copyOnWorker(QString source, QString target)
{
    const QString failure = co_await copyLater(source, target);
    if (failure.isEmpty())
        co_return std::nullopt;
    co_return failure;
}

bool stillThere(const DroppedBatchCopy::Hooks &hooks)
{
    return !hooks.isStillThere || hooks.isStillThere();
}

} // namespace

void DroppedBatchCopy::copyDirectoryRecursively(const QString &source, const QString &destination)
{
    if (!QFileInfo(source).isDir())
        return;
    const QFileInfo there(destination);
    if ((there.exists() || there.isSymLink()) && !there.isDir())
        fail(QStringLiteral("A file stands at %1").arg(destination));
    if (!QDir().mkpath(destination))
        fail(QStringLiteral("Cannot create the folder %1").arg(destination));
    const QFileInfoList entries =
        QDir(source).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        const QString target = QDir(destination).filePath(entry.fileName());
        if (entry.isSymLink()) {
            clearFileAt(target);
            if (!QFile::link(linkText(entry.filePath()), target))
                fail(QStringLiteral("Cannot create the link %1").arg(target));
        } else if (entry.isDir()) {
            copyDirectoryRecursively(entry.filePath(), target);
        } else if (entry.isFile()) {
            copyFile(entry.filePath(), target);
        }
    }
}

void DroppedBatchCopy::copyItem(const QString &source, const QString &target)
{
    if (QFileInfo(source).isDir()) {
        // A folder dropped into itself (the panel shows a folder below the one dropped) would never end.
        const QFileInfo targetInfo(target);
        const QString canonicalTarget = QFileInfo(targetInfo.path()).canonicalFilePath() + u'/' + targetInfo.fileName();
        if (isWithin(target, source) || isWithin(canonicalTarget, QFileInfo(source).canonicalFilePath()))
            fail(QStringLiteral("Cannot copy the folder %1 into itself").arg(source));
        copyDirectoryRecursively(source, target);
        return;
    }
    copyFile(source, target);
}

QString DroppedBatchCopy::resolveDestinationRoot(const QString &configuredRoot, const QString &targetFolder,
                                                 const QString &accessibleRoot)
{
    if (configuredRoot.isEmpty() || accessibleRoot.isEmpty())
        return targetFolder;
    const QString relative = QDir(configuredRoot).relativeFilePath(targetFolder);
    if (relative.startsWith(QLatin1String("..")) || QDir::isAbsolutePath(relative))
        return targetFolder;
    return QDir::cleanPath(QDir(accessibleRoot).filePath(relative));
}

QCoro::Task<DroppedBatchCopy::Outcome> DroppedBatchCopy::copyBatch(QString destination, QList<DroppedItem> items,
                                                                   Hooks hooks)
{
    Outcome outcome;
    for (const DroppedItem &item : std::as_const(items)) {
        const QString name = itemName(item.path);
        if (item.path.isEmpty() || !existsAt(item.path) || name.isEmpty())
            continue;
        QString target = QDir(destination).filePath(name);
        if (existsAt(target)) {
            if (!stillThere(hooks)) {
                outcome.abandoned = true;
                co_return outcome;
            }
            std::optional<QString> chosen;
            if (hooks.resolveConflict)
                chosen = co_await hooks.resolveConflict(destination, name);
            if (!stillThere(hooks)) {
                outcome.abandoned = true;
                co_return outcome;
            }
            if (!chosen) {
                outcome.cancelled = true;
                continue;
            }
            target = *chosen;
        }
        const std::optional<QString> failure = co_await copyOnWorker(item.path, target);
        if (failure) {
            outcome.error = failure;
            co_return outcome;
        }
        ++outcome.copied;
    }
    co_return outcome;
}

DroppedBatchCopy::Notice DroppedBatchCopy::noticeFor(const Outcome &outcome)
{
    const S s = S::current();
    if (!outcome.error && outcome.copied > 0)
        return Notice{SnackBarType::success, s.drop_files_saved_title(), ClientDocsDrop::savedMessage(outcome.copied)};
    if (!outcome.error && outcome.cancelled)
        return Notice{SnackBarType::info, s.drop_files_cancelled_title(), s.drop_files_cancelled_message()};
    return Notice{SnackBarType::error, s.drop_files_error_title(), s.drop_files_general_error_message()};
}

} // namespace quorvel::app
