#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/settings/order_folder_format/order_folder_format_rules.h"
#include "tests/support/await.h"
#include "tests/support/test_environment.h"

#include <cerrno>

using namespace quorvel::app;
using quorvel::tests::await;
namespace rules = quorvel::app::order_folder_format_rules;

namespace {
using Status = OrderFolderMigrationEntryStatus;

// Slots as stored ("clientName|date|none|none"), with the separators given or dots. Built as it stands, so that
// rules without the order number (which loading never gives) can be asked about too.
OrderFolderFormat ruleOf(const QString &stored)
{
    const QStringList parts = stored.split(QStringLiteral("::"));
    QList<OrderFolderSegment> segments;
    for (const QString &id : parts.first().split(u'|'))
        segments.append(*OrderFolderSegmentX::fromId(id));
    QList<OrderFolderSeparator> separators{OrderFolderSeparator::dot, OrderFolderSeparator::dot,
                                           OrderFolderSeparator::dot};
    if (parts.size() > 1) {
        separators.clear();
        for (const QString &id : parts.at(1).split(u'|'))
            separators.append(*OrderFolderSeparatorX::fromId(id));
    }
    return OrderFolderFormat(segments, separators);
}

OrderFolderMigrationEntry entry(Status status, const QString &message, const QString &folder = QString(),
                                const QString &path = QString())
{
    OrderFolderMigrationEntry made;
    made.status = status;
    made.message = message;
    made.currentFolderName = folder;
    made.currentPath = path;
    return made;
}

OrderFolderMigrationIssue issue(std::optional<qint64> number, const QString &message)
{
    return {number, message};
}
} // namespace

Q_DECLARE_METATYPE(quorvel::app::DateFormatOption)

class TestOrderFolderFormatRules : public QObject {
    Q_OBJECT

private slots:
    void init() { S::load(QStringLiteral("en")); }

    // Folder names sort by time when the first slot that is neither empty nor the client name is the order number, or
    // the date written year first.
    void isChronological_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<DateFormatOption>("dateFormat");
        QTest::addColumn<bool>("chronological");
        QTest::newRow("client, date; dd.MM.yyyy") << "clientName|date|none|none" << DateFormatOption::dmyDots << false;
        QTest::newRow("client, date; yyyy-MM-dd") << "clientName|date|none|none" << DateFormatOption::ymdDashes << true;
        QTest::newRow("number first") << "orderNumber|date|none|none" << DateFormatOption::dmyDots << true;
        QTest::newRow("client, number") << "clientName|orderNumber|none|none" << DateFormatOption::mdySlashes << true;
        QTest::newRow("none, client, number")
            << "none|clientName|orderNumber|none" << DateFormatOption::dmyDots << true;
        QTest::newRow("description first")
            << "clientName|description|orderNumber|none" << DateFormatOption::ymdDashes << false;
        QTest::newRow("nothing but the client") << "clientName|none|none|none" << DateFormatOption::ymdDashes << false;
    }
    void isChronological()
    {
        QFETCH(QString, rule);
        QFETCH(DateFormatOption, dateFormat);
        QFETCH(bool, chronological);
        QCOMPARE(rules::isChronological(ruleOf(rule), dateFormat), chronological);
    }

    // The sample order under the rule, its date in the user's format.
    void previewName_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<DateFormatOption>("dateFormat");
        QTest::addColumn<QString>("name");
        QTest::newRow("the default rule")
            << "clientName|orderNumber|none|none::dot|dot|dot" << DateFormatOption::dmyDots << "Pinewick.128";
        QTest::newRow("client, number, date; dd/MM/yyyy") << "clientName|orderNumber|date|none::dot|dot|dot"
                                                          << DateFormatOption::dmySlashes << "Pinewick.128.18-03-2024";
        QTest::newRow("date, description with blanks; yyyy-MM-dd")
            << "date|description|orderNumber|none::space|underscore|dash" << DateFormatOption::ymdDashes
            << "2024-03-18 Logo_128";
        QTest::newRow("number alone") << "none|orderNumber|none|none::dot|dot|dot" << DateFormatOption::dmyDots
                                      << "128";
    }
    void previewName()
    {
        QFETCH(QString, rule);
        QFETCH(DateFormatOption, dateFormat);
        QFETCH(QString, name);
        await(DateFormatPreferences::instance().setFormat(dateFormat));
        QCOMPARE(rules::previewName(ruleOf(rule)), name);
    }

    void separatorTexts()
    {
        QCOMPARE(rules::separatorListText(OrderFolderSeparator::underscore), QStringLiteral("_"));
        QCOMPARE(rules::separatorListText(OrderFolderSeparator::space), QStringLiteral("Space"));
        QCOMPARE(rules::separatorShownText(OrderFolderSeparator::space), QStringLiteral(" "));
        QCOMPARE(rules::separatorShownText(OrderFolderSeparator::dot), QStringLiteral("."));
    }

    // Errors that speak of denied access, in any letter case and in the wording of either system.
    void blockedEntries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("blocked");
        QTest::newRow("the rename test") << int(Status::error) << "Access denied or folder is in use." << true;
        QTest::newRow("Windows' words") << int(Status::error) << "ACCESS IS DENIED." << true;
        QTest::newRow("Polish words") << int(Status::error) << "Odmowa dostępu." << true;
        QTest::newRow("errno") << int(Status::error) << "OS Error: errno = 5" << true;
        QTest::newRow("error number") << int(Status::error) << "Rename failed: Error 5" << true;
        QTest::newRow("another error") << int(Status::error) << "Destination folder already exists." << false;
        QTest::newRow("not an error") << int(Status::skipped) << "access denied" << false;
    }
    void blockedEntries()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        QFETCH(bool, blocked);
        OrderFolderMigrationPlan plan;
        plan.entries = {entry(Status(status), message), entry(Status::ready, QStringLiteral("Ready to rename."))};
        QCOMPARE(rules::blockedEntries(plan).size(), blocked ? 1 : 0);
    }

    // Ten folders by name, then how many others; a folder without a name by its path.
    void accessDeniedText_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("tail");
        QTest::newRow("one") << 1 << "Zablokowane foldery:\n- Acme.1";
        QTest::newRow("ten") << 10 << "- Acme.9\n- Acme.10";
        QTest::newRow("eleven") << 11 << "- Acme.9\n- Acme.10\n... i 1 innych.";
        QTest::newRow("twelve") << 12 << "- Acme.10\n... i 2 innych.";
    }
    void accessDeniedText()
    {
        QFETCH(int, count);
        QFETCH(QString, tail);
        QList<OrderFolderMigrationEntry> blocked;
        for (int i = 1; i <= count; ++i)
            blocked.append(entry(Status::error, QString(), QStringLiteral("Acme.%1").arg(i)));
        const QString text = rules::accessDeniedText(blocked);
        QVERIFY(text.startsWith(QStringLiteral("Zamknij otwarte foldery w Explorerze/Bridge i uruchom migracje "
                                               "ponownie.\n\nZablokowane foldery:\n- Acme.1")));
        QVERIFY2(text.endsWith(tail), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("\n- ")), std::min(count, 10));
        QCOMPARE(rules::accessDeniedText({entry(Status::error, QString(), QString(), QStringLiteral("/o/A"))}),
                 QStringLiteral("Zamknij otwarte foldery w Explorerze/Bridge i uruchom migracje ponownie.\n\n"
                                "Zablokowane foldery:\n- /o/A"));
    }

    // Folders whose rename test the system refused: held open (busy) under the text that asks to close them, refused
    // for another cause under that cause in the interface's language, each kind with its own names.
    void accessDeniedText_bySystemError_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QList<int>>("codes");
        QTest::addColumn<QString>("text");
        const QString heldOpen = QStringLiteral("Zamknij otwarte foldery w Explorerze/Bridge i uruchom migracje "
                                                "ponownie.\n\nZablokowane foldery:\n");
        QTest::newRow("busy") << "en" << QList<int>{EBUSY} << heldOpen + "- Acme.1";
        QTest::newRow("access denied")
            << "en" << QList<int>{EACCES, EACCES}
            << "Nothing was renamed: these folders cannot be renamed (access was denied).\n- Acme.1\n- Acme.2";
        QTest::newRow("access denied, Polish")
            << "pl" << QList<int>{EACCES}
            << QStringLiteral("Nie zmieniono żadnej nazwy: nazw tych folderów nie można zmienić (odmówiono dostępu).\n"
                              "- Acme.1");
        QTest::newRow("read-only, busy and denied")
            << "en" << QList<int>{EROFS, EBUSY, EACCES}
            << heldOpen + "- Acme.2\n\nNothing was renamed: these folders cannot be renamed (the drive is "
                          "read-only).\n- Acme.1\n\nNothing was renamed: these folders cannot be renamed (access "
                          "was denied).\n- Acme.3";
        QTest::newRow("eleven denied") << "en" << QList<int>(11, EPERM) << "- Acme.9\n- Acme.10\n...and 1 more";
    }
    void accessDeniedText_bySystemError()
    {
        QFETCH(QString, language);
        QFETCH(QList<int>, codes);
        QFETCH(QString, text);
        S::load(language);
        OrderFolderMigrationPlan plan;
        for (int i = 0; i < codes.size(); ++i) {
            plan.entries.append(entry(Status::error, QStringLiteral("Access denied or folder is in use."),
                                      QStringLiteral("Acme.%1").arg(i + 1)));
            plan.entries.last().systemError = codes.at(i);
        }
        const QList<OrderFolderMigrationEntry> blocked = rules::blockedEntries(plan);
        QCOMPARE(blocked.size(), codes.size());
        const QString shown = rules::accessDeniedText(blocked);
        QVERIFY2(codes.size() > 10 ? shown.endsWith(text) : shown == text, qPrintable(shown));
    }

    void planSummary_data()
    {
        QTest::addColumn<int>("ready");
        QTest::addColumn<int>("issues");
        QTest::addColumn<QString>("summary");
        QTest::newRow("all ready") << 3 << 0 << "Ready: 3\nSkipped: 1\nFailed: 0";
        QTest::newRow("nothing ready") << 0 << 0 << "Ready: 0\nSkipped: 1\nFailed: 0\n\nNo folders to rename.";
        QTest::newRow("two issues") << 3 << 2
                                    << "Ready: 3\nSkipped: 1\nFailed: 2\n\nIssues:\n- Order 1 Problem 1\n- Problem 2";
        QTest::newRow("seven issues, nothing ready")
            << 0 << 7
            << "Ready: 0\nSkipped: 1\nFailed: 7\n\nIssues:\n- Order 1 Problem 1\n- Problem 2\n- Order 3 Problem 3\n"
               "- Problem 4\n- Order 5 Problem 5\n...and 2 more\n\nNo folders to rename.";
    }
    void planSummary()
    {
        QFETCH(int, ready);
        QFETCH(int, issues);
        QFETCH(QString, summary);
        OrderFolderMigrationPlan plan;
        plan.readyCount = ready;
        plan.skippedCount = 1;
        plan.errorCount = issues;
        for (int i = 1; i <= issues; ++i)
            plan.issues.append(
                issue(i % 2 ? std::optional<qint64>(i) : std::nullopt, QStringLiteral("Problem %1").arg(i)));
        QCOMPARE(rules::planSummary(plan), summary);
        QCOMPARE(rules::preflightText(plan, QStringLiteral("all clients")),
                 summary + QStringLiteral("\n\nThis will rename folders for all clients on disk and update paths in "
                                          "the database. Linked files may break if they point to old names. Continue "
                                          "only if you understand the impact."));
    }

    void migrationSummary()
    {
        OrderFolderMigrationResult result;
        result.renamedCount = 2;
        result.failedCount = 1;
        result.issues = {issue(4, QStringLiteral("Failed to rename folder: busy"))};
        result.reportPath = QStringLiteral("/o/Orders/folder_migration_report_20240318_100000.csv");
        QCOMPARE(rules::migrationSummary(result),
                 QStringLiteral("Renamed: 2\nSkipped: 0\nFailed: 1\n\nCSV report saved to: "
                                "/o/Orders/folder_migration_report_20240318_100000.csv\n\nIssues:\n"
                                "- Order 4 Failed to rename folder: busy"));
        result = OrderFolderMigrationResult();
        QCOMPARE(rules::migrationSummary(result), QStringLiteral("Renamed: 0\nSkipped: 0\nFailed: 0"));
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderFormatRules)

#include "tst_order_folder_format_rules.moc"
