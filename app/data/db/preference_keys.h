#pragma once

#include "engine/platform/application_files.h"

#include <QString>

// Keys of the user's preference store (engine::Preferences).
namespace quorvel::app::preference_keys {

// Text: the id of the chosen date display format (DateFormatOption); absent means dmyDots.
inline const QString kPreferredDateFormat = QStringLiteral("preferred_date_format");

// Text: the language code of the interface ("pl", "en", "de", "es" or "fr"); absent or empty means English.
inline const QString kSelectedLanguage = QStringLiteral("selected_language");

// Bool: the first normal start has passed its guarded start-up block.
inline const QString kHasRunBefore = engine::ApplicationFiles::kHasRunBeforeKey;

// Text: the interface's primary colour as eight upper-case hexadecimal digits, alpha first ("FF60827D").
inline const QString kPrimaryColor = QStringLiteral("primaryColor");

// Bool: daily backups on or off; absent means on.
inline const QString kAutoBackupEnabled = QStringLiteral("auto_backup_enabled");

// Text: the folder backups go to; absent means the folder of the database file.
inline const QString kAutoBackupDirectory = QStringLiteral("auto_backup_directory");

// Bool: backups are written as encrypted containers; absent means off.
inline const QString kBackupEncryptionEnabled = QStringLiteral("backup_encryption_enabled");

// Text "yyyy-MM-dd": the local date of the last scheduled backup run that wrote (or found) the day's backup.
inline const QString kLastBackupDate = QStringLiteral("last_backup_date");

// Text: the full path of the last backup written.
inline const QString kLastBackupPath = QStringLiteral("last_backup_path");

// Text: when that backup was finished, ISO-8601 local time without zone, with milliseconds.
inline const QString kLastBackupTimestamp = QStringLiteral("last_backup_timestamp");

// Text list: the descriptions of the latest created orders, newest first, no repeats, at most 50.
inline const QString kDescHistory = QStringLiteral("desc_history");

// Text list: the price texts of the latest created orders, same rule.
inline const QString kPriceHistory = QStringLiteral("price_history");

// Text: the id of the client of the last created order; the new-order form preselects it.
inline const QString kLastSelectedClient = QStringLiteral("last_selected_client");

// Text: the id of the orderer of the last created order.
inline const QString kLastSelectedOrderer = QStringLiteral("last_selected_orderer");

// Bool under this prefix followed by a client id: the client has a signed contract; absent means not.
inline const QString kContractPrefix = QStringLiteral("umowa_");

// Bool: anonymous mode of the dashboards (their figures blurred); absent means off.
inline const QString kAnonymousMode = QStringLiteral("anonymous_mode");

// Bool: the foreground application is sampled once a second and its seconds stored per day, application and order;
// absent means off.
inline const QString kAdvancedStatsEnabled = QStringLiteral("advanced_stats_enabled");

// Text: which seconds the sampling counts: "orders_only" (only while a session runs on the timer) or anything else,
// "all_time" by default (always; seconds without a running session go to no order).
inline const QString kAdvancedStatsMode = QStringLiteral("advanced_stats_mode");

// Text list: the applications counted under their own names, each "bundle:" + the application's id + "|" + a label,
// or a plain name fragment; every other application is counted together. Absent means none.
inline const QString kAdvancedStatsTrackedApps = QStringLiteral("advanced_stats_tracked_apps");

// Bool: the timer counts only while one of the tracked applications (or this program) is in front, and pauses
// otherwise; absent means off. Written by the settings screen.
inline const QString kSyncWithApps = QStringLiteral("sync_with_apps");

// Text list: fragments of application names that count as work for the timer's pause by application (matched in
// lower case, trimmed, anywhere in the name); absent means none.
inline const QString kTrackedApps = QStringLiteral("tracked_apps");

// Text under this prefix followed by a position 0 to 6: the command center's quick note at that position, the top one
// at 0. The keys form one unbroken run from 0.
inline const QString kNotePrefix = QStringLiteral("note_");

// Integer: the client whose orders the orders screen shows; absent when none was chosen. The statistics panel reads
// it too.
inline const QString kSelectedClientId = QStringLiteral("selectedClientId");

// Bool: the orders screen lists archived orders; absent means on.
inline const QString kShowArchivedOrders = QStringLiteral("showArchivedOrders");

// Bool: the orders screen's This month switch; absent means off.
inline const QString kIsCurrentMonthSelected = QStringLiteral("isCurrentMonthSelected");

// Bool: the orders screen's Last month switch; absent means off.
inline const QString kIsPreviousMonthSelected = QStringLiteral("isPreviousMonthSelected");

// Integer: what the statistics panel's list tile shows: 0 the deadline calendar, 1 the deadlines list, 2 late orders,
// 3 orders not yet in a statement; absent means the calendar.
inline const QString kCalendarViewMode = QStringLiteral("calendar_view_mode");

// Bool of an earlier layout of that tile: true showed the deadlines list. Read only while calendar_view_mode is
// absent; never written.
inline const QString kShowDeadlinesList = QStringLiteral("show_deadlines_list");

// Text: the version of the program that the user dismissed for good or downloaded from the update dialog; absent until
// then.
inline const QString kUpdateDialogLastSeen = QStringLiteral("update_dialog_last_seen");

// Text list: the colour sampler's history, newest first, each colour as its ARGB value in 8 lower-case hexadecimal
// digits, alpha first ("ff8a8d93"); at most 12 are written. Absent means none.
inline const QString kColorSamplerHistory = QStringLiteral("color_sampler_history");

// Bool: the colour sampler's HEX copies leave out the "#"; absent means off.
inline const QString kColorSamplerCopyWithoutHash = QStringLiteral("color_sampler_copy_without_hash");

} // namespace quorvel::app::preference_keys
