#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace quorvel::app {

struct RunningAppInfo;

// The entries of the tracked-applications list (preference advanced_stats_tracked_apps) as the screens show and edit
// them. An entry is either "bundle:" + an application's id + "|" + its label, or a plain fragment of a name, which
// is shown as it is but never written here.
namespace tracked_app_entries {

// The name an entry is shown under: a plain entry trimmed; for a "bundle:" entry everything after the first "|"
// (which may hold further "|"), trimmed, or the id when that is empty.
QString trackedAppLabel(const QString &entry);
// The id of a "bundle:" entry, trimmed; none for a plain entry or an empty id.
std::optional<QString> trackedBundleId(const QString &entry);
// Whether some entry of the list has exactly this id; plain entries never match.
bool isBundleTracked(const QStringList &entries, const QString &bundleId);
// The entry of a running application: its id and name exactly as the host reports them.
QString bundleEntry(const RunningAppInfo &app);

// The list with the application's entry appended, and the list without the first entry equal to `entry`.
QStringList withApp(QStringList entries, const RunningAppInfo &app);
QStringList withoutEntry(QStringList entries, const QString &entry);

} // namespace tracked_app_entries

} // namespace quorvel::app
