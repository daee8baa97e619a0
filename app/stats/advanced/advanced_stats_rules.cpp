#include "app/stats/advanced/advanced_stats_rules.h"

#include "app/statements/pdf/file_name_text.h"

namespace quorvel::app::advanced_stats_rules {

QString formatDuration(qint64 seconds)
{
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 rest = seconds % 60;
    if (hours >= 1)
        return QStringLiteral("%1h %2m %3s").arg(hours).arg(minutes).arg(rest);
    if (minutes >= 1)
        return QStringLiteral("%1m %2s").arg(minutes).arg(rest);
    return QStringLiteral("%1s").arg(rest);
}

QString shareText(qint64 seconds, qint64 total)
{
    if (total <= 0)
        return QStringLiteral("0%");
    // Rounded in whole numbers, so that no half is a hair off.
    return QString::number((200 * seconds + total) / (2 * total)) + u'%';
}

QString reportFileName(const QString &title, const QString &dateText)
{
    QString safeTitle = FileNameText::withUnsafeReplaced(title, u'_');
    safeTitle.replace(u' ', u'_');
    return FileNameText::fitted(safeTitle, u'_' + FileNameText::compactDate(dateText) + QStringLiteral(".pdf"));
}

} // namespace quorvel::app::advanced_stats_rules
