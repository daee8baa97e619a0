#pragma once

#include "app/data/db/date_format_option.h"
#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_plan.h"

#include <QDateTime>
#include <QList>
#include <QString>

// What the order-folder format panel shows, apart from the widgets that show it.
namespace quorvel::app::order_folder_format_rules {

// The sample order of the preview: client "Pinewick", description "Logo", number "128", 18 March 2024 at local
// midnight.
QDateTime previewDate();
// The sample order's folder name under the rule, its date in the user's date format ('Pinewick.128' by default).
QString previewName(const OrderFolderFormat &format);

// Whether folders named by the rule sort in the order the orders came: the first slot that is neither empty nor the
// client name (every folder lies in its client's folder) is the order number, or the date written year first.
bool isChronological(const OrderFolderFormat &format, DateFormatOption dateFormat);

// What a separator pick lists, and what the closed pick shows of it (a blank for the space).
QString separatorListText(OrderFolderSeparator separator);
QString separatorShownText(OrderFolderSeparator separator);

// The plan's folders that cannot be renamed now: those whose rename test the system refused, and errors whose message
// speaks of denied access.
QList<OrderFolderMigrationEntry> blockedEntries(const OrderFolderMigrationPlan &plan);
// The body of the dialog that names them, ten at most of each kind, then how many others: the folders held open
// (refused as busy, or in words) under the text that asks to close them; the others under the system's cause in the
// interface's language.
QString accessDeniedText(const QList<OrderFolderMigrationEntry> &blocked);

// The counts, the first five issues and what the plan would do, one line each.
QString planSummary(const OrderFolderMigrationPlan &plan);
// The preflight question: the plan summary, an empty line and the warning for the scope.
QString preflightText(const OrderFolderMigrationPlan &plan, const QString &scope);
// The same for what the migration did, with the report's path.
QString migrationSummary(const OrderFolderMigrationResult &result);

} // namespace quorvel::app::order_folder_format_rules
