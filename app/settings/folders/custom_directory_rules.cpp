#include "app/settings/folders/custom_directory_rules.h"

#include "app/data/storage/path_guard.h"

namespace quorvel::app::custom_directory_rules {

namespace {

bool isReplaced(QChar c)
{
    static const QString kRefused = QStringLiteral("/\\:,<>\"|?*");
    return kRefused.contains(c) || c.category() == QChar::Other_Control;
}

} // namespace

QString sanitizeDirectoryName(const QString &name)
{
    QString clean = name;
    for (QChar &c : clean)
        if (isReplaced(c))
            c = QLatin1Char('_');
    if (!PathGuard::isUsableComponent(clean))
        return QString();
    return clean;
}

QStringList parse(const std::optional<QString> &stored)
{
    QStringList entries;
    if (!stored)
        return entries;
    for (const QString &piece : stored->split(QLatin1Char(','))) {
        const QString entry = piece.trimmed();
        if (!entry.isEmpty())
            entries.append(entry);
    }
    return entries;
}

QString join(const QStringList &entries)
{
    return entries.join(QLatin1Char(','));
}

} // namespace quorvel::app::custom_directory_rules
