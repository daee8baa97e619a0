#include "app/settings/order_folder_format/order_folder_format_rules.h"

#include "app/data/storage/file_system_error_text.h"
#include "app/l10n/s.h"

#include <QPair>
#include <QStringList>

#include <algorithm>
#include <cerrno>

namespace quorvel::app::order_folder_format_rules {

namespace {
using Status = OrderFolderMigrationEntryStatus;

constexpr int kShownIssues = 5;
constexpr int kShownBlocked = 10;

const QStringList &deniedWords()
{
    static const QStringList words{QStringLiteral("access denied"), QStringLiteral("access is denied"),
                                   QStringLiteral("odmowa"), QStringLiteral("errno = 5"), QStringLiteral("error 5")};
    return words;
}

// An empty line, "Issues:", the first five issues (with their order number when they have one) and how many more.
QStringList issueLines(const QList<OrderFolderMigrationIssue> &issues)
{
    if (issues.isEmpty())
        return {};
    const S s = S::current();
    QStringList lines{QString(), s.order_folder_migration_issues_label()};
    for (int index = 0; index < issues.size() && index < kShownIssues; ++index) {
        const OrderFolderMigrationIssue &issue = issues.at(index);
        QString line = QStringLiteral("- ");
        if (issue.orderNumber)
            line += s.order_folder_migration_issue_prefix(QVariant(*issue.orderNumber)) + QLatin1Char(' ');
        lines.append(line + issue.message);
    }
    if (issues.size() > kShownIssues)
        lines.append(s.order_folder_migration_more_issues(int(issues.size()) - kShownIssues));
    return lines;
}
// A folder by its name, or by its path when it has none.
QString shownName(const OrderFolderMigrationEntry &entry)
{
    return entry.currentFolderName.isEmpty() ? entry.currentPath : entry.currentFolderName;
}

// The first kShownBlocked names, each on a line of its own after "- ".
QStringList listed(const QStringList &names)
{
    QStringList lines;
    for (qsizetype index = 0; index < names.size() && index < kShownBlocked; ++index)
        lines.append(QStringLiteral("- ") + names.at(index));
    return lines;
}
} // namespace

QDateTime previewDate()
{
    return QDateTime(QDate(2024, 3, 18), QTime(0, 0));
}

QString previewName(const OrderFolderFormat &format)
{
    return format.buildName(QStringLiteral("Pinewick"), QStringLiteral("Logo"), previewDate(), QStringLiteral("128"));
}

bool isChronological(const OrderFolderFormat &format, DateFormatOption dateFormat)
{
    for (const OrderFolderSegment segment : format.segments()) {
        switch (segment) {
        case OrderFolderSegment::none:
        case OrderFolderSegment::clientName:
            continue;
        case OrderFolderSegment::orderNumber:
            return true;
        case OrderFolderSegment::date:
            return dateFormat == DateFormatOption::ymdDashes;
        case OrderFolderSegment::description:
            return false;
        }
    }
    return false;
}

QString separatorListText(OrderFolderSeparator separator)
{
    return separator == OrderFolderSeparator::space ? S::current().order_folder_format_separator_space()
                                                    : OrderFolderSeparatorX::character(separator);
}

QString separatorShownText(OrderFolderSeparator separator)
{
    return OrderFolderSeparatorX::character(separator);
}

QList<OrderFolderMigrationEntry> blockedEntries(const OrderFolderMigrationPlan &plan)
{
    QList<OrderFolderMigrationEntry> blocked;
    for (const OrderFolderMigrationEntry &entry : plan.entries) {
        if (entry.status != Status::error)
            continue;
        if (entry.systemError != 0) {
            blocked.append(entry);
            continue;
        }
        const QString message = entry.message.toLower();
        for (const QString &word : deniedWords()) {
            if (message.contains(word)) {
                blocked.append(entry);
                break;
            }
        }
    }
    return blocked;
}

QString accessDeniedText(const QList<OrderFolderMigrationEntry> &blocked)
{
    // A folder that another program holds open (or refused in words that say so) is named under the text that asks to
    // close it; one the system refused for another cause (access denied, a read-only drive) under that cause.
    QList<OrderFolderMigrationEntry> heldOpen;
    QList<QPair<QString, QStringList>> refused;
    for (const OrderFolderMigrationEntry &entry : blocked) {
        if (entry.systemError == 0 || entry.systemError == EBUSY) {
            heldOpen.append(entry);
            continue;
        }
        const QString cause = FileSystemErrorText::causeOfCode(entry.systemError);
        auto group =
            std::find_if(refused.begin(), refused.end(), [&cause](const auto &pair) { return pair.first == cause; });
        if (group == refused.end())
            group = refused.insert(refused.end(), {cause, {}});
        group->second.append(shownName(entry));
    }
    QStringList blocks;
    if (!heldOpen.isEmpty()) {
        QStringList names;
        for (const OrderFolderMigrationEntry &entry : std::as_const(heldOpen))
            names.append(shownName(entry));
        QString text = QStringLiteral("Zamknij otwarte foldery w Explorerze/Bridge i uruchom migracje ponownie.\n\n"
                                      "Zablokowane foldery:\n") +
                       listed(names).join(QLatin1Char('\n'));
        if (names.size() > kShownBlocked)
            text +=
                QStringLiteral("\n... i ") + QString::number(names.size() - kShownBlocked) + QStringLiteral(" innych.");
        blocks.append(text);
    }
    const S s = S::current();
    for (const auto &[cause, names] : std::as_const(refused)) {
        QStringList lines{s.order_folder_migration_rename_refused(cause)};
        lines += listed(names);
        if (names.size() > kShownBlocked)
            lines.append(s.order_folder_migration_more_issues(int(names.size()) - kShownBlocked));
        blocks.append(lines.join(QLatin1Char('\n')));
    }
    return blocks.join(QStringLiteral("\n\n"));
}

QString planSummary(const OrderFolderMigrationPlan &plan)
{
    const S s = S::current();
    QStringList lines{s.order_folder_migration_ready(plan.readyCount),
                      s.order_folder_migration_skipped(plan.skippedCount),
                      s.order_folder_migration_failed(plan.errorCount)};
    lines += issueLines(plan.issues);
    if (plan.readyCount == 0)
        lines << QString() << s.order_folder_migration_no_changes();
    return lines.join(QLatin1Char('\n'));
}

QString preflightText(const OrderFolderMigrationPlan &plan, const QString &scope)
{
    return planSummary(plan) + QStringLiteral("\n\n") + S::current().order_folder_migration_report_warning(scope);
}

QString migrationSummary(const OrderFolderMigrationResult &result)
{
    const S s = S::current();
    QStringList lines{s.order_folder_migration_renamed(result.renamedCount),
                      s.order_folder_migration_skipped(result.skippedCount),
                      s.order_folder_migration_failed(result.failedCount)};
    if (result.reportPath)
        lines << QString() << s.order_folder_migration_report_saved(*result.reportPath);
    lines += issueLines(result.issues);
    return lines.join(QLatin1Char('\n'));
}

} // namespace quorvel::app::order_folder_format_rules
