#include "app/tools/format_sizes/format_templates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <stdexcept>

namespace quorvel::app {

namespace {
[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}
} // namespace

QString FormatTemplates::assetPath(const QString &format, const QString &extension)
{
    return QStringLiteral(":/assets/placeholders/") + format + QLatin1Char('.') + extension;
}

bool FormatTemplates::exists(const QString &format, const QString &extension)
{
    return QFileInfo(assetPath(format, extension)).isFile();
}

QString FormatTemplates::copyName(const QString &format, const QString &extension)
{
    return QStringLiteral("Szablon_") + format + QLatin1Char('.') + extension;
}

QString FormatTemplates::writeCopy(const QString &format, const QString &extension, const QString &folder)
{
    if (folder.isEmpty())
        fail(QStringLiteral("No private temporary folder"));
    QFile source(assetPath(format, extension));
    if (!source.open(QIODevice::ReadOnly))
        fail(QStringLiteral("No template ") + format + QLatin1Char('.') + extension);
    if (!QDir().mkpath(folder))
        fail(QStringLiteral("Cannot create ") + folder);
    const QString target = QDir(folder).filePath(copyName(format, extension));

    // QSaveFile writes to the file a link points to: a link under the copy's name goes first.
    const QFileInfo existing(target);
    if (existing.isSymLink() && !QFile::remove(target))
        fail(QStringLiteral("Cannot replace ") + target);
    if (!existing.isSymLink() && existing.isDir())
        fail(QStringLiteral("A folder stands in place of ") + target);

    QSaveFile copy(target);
    if (!copy.open(QIODevice::WriteOnly))
        fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + copy.errorString());
    char buffer[1 << 16];
    for (qint64 read; (read = source.read(buffer, sizeof buffer)) > 0;) {
        if (copy.write(buffer, read) != read)
            fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + copy.errorString());
    }
    if (source.error() != QFileDevice::NoError)
        fail(QStringLiteral("Cannot read ") + source.fileName());
    if (!copy.commit())
        fail(QStringLiteral("Cannot write ") + target + QStringLiteral(": ") + copy.errorString());
    return target;
}

} // namespace quorvel::app
