#include "app/stats/advanced/advanced_stats_rules.h"

#include "app/statements/pdf/file_name_text.h"

#include <QtMath>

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
    const qint64 rounded = (200 * seconds + total) / (2 * total);
    // Some time is never shown as none of it.
    if (rounded == 0 && seconds > 0)
        return QStringLiteral("<1%");
    return QString::number(rounded) + u'%';
}

QList<RingSlice> ringSlices(const QList<double> &values, double outerRadius, double gapPixels, double leastPixels,
                            int otherIndex)
{
    double total = 0;
    int sections = 0;
    for (const double value : values) {
        if (value > 0) {
            total += value;
            ++sections;
        }
    }
    QList<RingSlice> slices;
    if (sections == 0 || outerRadius <= 0)
        return slices;
    const double circumference = 2 * M_PI * outerRadius;
    // A section drawn on its own shows at least leastPixels of its colour beside the gap after it.
    const double narrowest = (sections > 1 ? gapPixels : 0.0) + leastPixels;
    RingSlice thin;
    thin.first = -1;
    thin.count = 0;
    for (int i = 0; i < values.size(); ++i) {
        const double value = values.at(i);
        if (value <= 0)
            continue;
        if (i != otherIndex && circumference * value / total >= narrowest) {
            slices.append({i, 1, value, 360.0 * value / total, 100.0 * value / total});
            continue;
        }
        if (thin.first < 0)
            thin.first = i;
        ++thin.count;
        thin.value += value;
        thin.together = thin.together || i == otherIndex;
    }
    if (thin.count == 0)
        return slices;
    thin.together = thin.together || thin.count > 1;
    thin.share = 100.0 * thin.value / total;
    if (slices.isEmpty()) {
        thin.sweepDegrees = 360.0;
        return {thin};
    }
    // The thin ones together, at least as wide as the narrowest section drawn on its own; the others give up that
    // room in proportion to their values.
    thin.sweepDegrees = qMax(360.0 * thin.value / total, 360.0 * narrowest / circumference);
    const double rest = 360.0 - thin.sweepDegrees;
    const double restValue = total - thin.value;
    for (RingSlice &slice : slices)
        slice.sweepDegrees = rest * slice.value / restValue;
    slices.append(thin);
    return slices;
}

QString reportFileName(const QString &title, const QString &dateText)
{
    QString safeTitle = FileNameText::withUnsafeReplaced(title, u'_');
    safeTitle.replace(u' ', u'_');
    return FileNameText::fitted(safeTitle, u'_' + FileNameText::compactDate(dateText) + QStringLiteral(".pdf"));
}

} // namespace quorvel::app::advanced_stats_rules
