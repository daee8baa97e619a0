#include "app/stats/advanced/tracked_app_entries.h"

#include "app/platform/running_app_info.h"
#include "app/time/tracked_usage_entry.h"

namespace quorvel::app::tracked_app_entries {

// The sampler reads the same entries: one parse serves both, so a label shown here is the name seconds are counted
// under there.

QString trackedAppLabel(const QString &entry)
{
    const TrackedUsageEntry parsed = TrackedUsageEntry::parse(entry);
    return parsed.label.value_or(parsed.match);
}

std::optional<QString> trackedBundleId(const QString &entry)
{
    return TrackedUsageEntry::parse(entry).bundleId;
}

bool isBundleTracked(const QStringList &entries, const QString &bundleId)
{
    for (const QString &entry : entries) {
        if (trackedBundleId(entry) == bundleId)
            return true;
    }
    return false;
}

QString bundleEntry(const RunningAppInfo &app)
{
    return TrackedUsageEntry::kBundlePrefix + app.bundleId + QLatin1Char('|') + app.name;
}

QStringList withApp(QStringList entries, const RunningAppInfo &app)
{
    entries.append(bundleEntry(app));
    return entries;
}

QStringList withoutEntry(QStringList entries, const QString &entry)
{
    entries.removeOne(entry);
    return entries;
}

} // namespace quorvel::app::tracked_app_entries
