#include "app/ui/folder_drop/drop_file_names.h"

#include "app/core/native_path.h"
#include "app/core/unicode_text.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace quorvel::app {

namespace {
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") &&
           !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\'));
}

bool isFile(const QString &folder, const QString &name)
{
    return QFileInfo(QDir(folder).filePath(name)).isFile();
}
} // namespace

QString DropFileNames::uniqueFileName(const QString &folder, const QString &name)
{
    if (!isFile(folder, name))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    if (base.isEmpty())
        base = QStringLiteral("file");
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')') + extension;
        if (!isFile(folder, candidate))
            return candidate;
    }
}

QString DropFileNames::prefixedName(const QString &prefix, const QString &name)
{
    QString clean = UnicodeText::withoutControls(prefix);
    for (const QChar separator : {QLatin1Char('/'), QLatin1Char('\\'), QLatin1Char(':')})
        clean.remove(separator);
    while (clean.contains(QStringLiteral("..")))
        clean.replace(QStringLiteral(".."), QString());
    clean = clean.trimmed();
    return (clean.isEmpty() ? kDefaultPrefix : clean) + name;
}

QString DropFileNames::droppedFileName(const QString &path, qint64 nowMs)
{
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString name = UnicodeText::withoutControls(NativePath::readable(path.mid(cut + 1)));
    if (isPlainName(name))
        return name;
    return QStringLiteral("dropped_file_") + QString::number(nowMs);
}

std::optional<QString> DropFileNames::conflictTarget(const QString &folder, const QString &name,
                                                     const FileConflictAnswer &answer)
{
    QString chosen;
    switch (answer.resolution) {
    case ConflictResolution::cancel:
        return std::nullopt;
    case ConflictResolution::replace:
        chosen = name;
        break;
    case ConflictResolution::prefix:
        chosen = uniqueFileName(folder, prefixedName(answer.prefix, name));
        break;
    }
    const QString target = QDir(folder).filePath(chosen);
    if (!isPlainName(chosen) || !isDirectChild(target, folder))
        return std::nullopt;
    return target;
}

bool DropFileNames::isDirectChild(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    const QString child = QDir::cleanPath(path);
    return QFileInfo(child).fileName() != QString() &&
           QDir::cleanPath(QFileInfo(child).path()) == QDir::cleanPath(folder);
}

} // namespace quorvel::app
