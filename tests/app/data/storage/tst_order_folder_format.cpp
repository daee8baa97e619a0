#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/order_folder_format.h"
#include "tests/support/await.h"
#include "tests/support/sqlite_file.h"
#include "tests/support/test_environment.h"

#include <QDir>

using namespace quorvel::app;
using quorvel::tests::await;
using quorvel::tests::SqliteFile;

using Segments = QList<OrderFolderSegment>;
using Separators = QList<OrderFolderSeparator>;
Q_DECLARE_METATYPE(Segments)
Q_DECLARE_METATYPE(Separators)
Q_DECLARE_METATYPE(std::optional<DateFormatOption>)

namespace {
constexpr auto kClient = OrderFolderSegment::clientName;
constexpr auto kNumber = OrderFolderSegment::orderNumber;
constexpr auto kDescription = OrderFolderSegment::description;
constexpr auto kDate = OrderFolderSegment::date;
constexpr auto kNone = OrderFolderSegment::none;
constexpr auto kDot = OrderFolderSeparator::dot;
constexpr auto kDash = OrderFolderSeparator::dash;
constexpr auto kUnderscore = OrderFolderSeparator::underscore;
constexpr auto kSpace = OrderFolderSeparator::space;

const QDateTime kDecember13{QDate(2026, 12, 13), QTime(9, 30)};
} // namespace

class TestOrderFolderFormat : public QObject {
    Q_OBJECT
    int m_counter = 0;
    QString m_folder;

private slots:
    void init() { DateFormatPreferences::instance().resetForTests(); }

    void parse_data()
    {
        QTest::addColumn<QString>("stored"); // null: no text at all
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<Separators>("separators");
        const Segments defaults{kClient, kNumber, kNone, kNone};
        const Separators dots{kDot, kDot, kDot};
        QTest::newRow("null") << QString() << defaults << dots;
        QTest::newRow("blank") << QStringLiteral("   ") << defaults << dots;
        QTest::newRow("default stored") << QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot") << defaults
                                        << dots;
        QTest::newRow("no separators part") << QStringLiteral("clientName|orderNumber|none|none") << defaults << dots;
        QTest::newRow("blanks around ids") << QStringLiteral(" clientName | orderNumber |none|none:: dash |dot|dot")
                                           << defaults << Separators{kDash, kDot, kDot};
        QTest::newRow("wrong case: default, dots too")
            << QStringLiteral("ClientName|orderNumber|none|none::dash|dash|dash") << defaults << dots;
        QTest::newRow("no order number: default")
            << QStringLiteral("clientName|date|none|none::dash|dash|dash") << defaults << dots;
        QTest::newRow("five segments") << QStringLiteral("clientName|orderNumber|none|none|none::dash|dash|dash")
                                       << defaults << dots;
        QTest::newRow("three segments") << QStringLiteral("clientName|orderNumber|none::dash|dash|dash") << defaults
                                        << dots;
        QTest::newRow("two separators keep segments") << QStringLiteral("orderNumber|date|none|none::dash|dash")
                                                      << Segments{kNumber, kDate, kNone, kNone} << dots;
        QTest::newRow("separator text no id")
            << QStringLiteral("orderNumber|date|none|none::comma") << Segments{kNumber, kDate, kNone, kNone} << dots;
        QTest::newRow("pieces after the second ignored")
            << QStringLiteral("clientName|orderNumber|none|none::dash|dash|dash::dot") << defaults
            << Separators{kDash, kDash, kDash};
        QTest::newRow("every separator") << QStringLiteral(
                                                "description|orderNumber|date|clientName::space|underscore|dash")
                                         << Segments{kDescription, kNumber, kDate, kClient}
                                         << Separators{kSpace, kUnderscore, kDash};
    }

    void parse()
    {
        QFETCH(QString, stored);
        QFETCH(Segments, segments);
        QFETCH(Separators, separators);
        const OrderFolderFormat format =
            OrderFolderFormat::fromStored(stored.isNull() ? std::nullopt : std::optional<QString>(stored));
        QCOMPARE(format.segments(), segments);
        QCOMPARE(format.separators(), separators);
    }

    void serialize_roundTrips()
    {
        const OrderFolderFormat format({kDescription, kNumber, kDate, kClient}, {kSpace, kUnderscore, kDash});
        QCOMPARE(format.serialize(), QStringLiteral("description|orderNumber|date|clientName::space|underscore|dash"));
        QCOMPARE(OrderFolderFormat::fromStored(format.serialize()), format);
        QCOMPARE(OrderFolderFormat::defaultFormat().serialize(),
                 QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot"));
        QVERIFY(format.hasOrderNumber());
        QVERIFY(!OrderFolderFormat({kClient, kDate, kNone, kNone}, {kDot, kDot, kDot}).hasOrderNumber());
    }

    void presets_data()
    {
        QTest::addColumn<int>("preset");
        QTest::addColumn<QString>("stored");
        QTest::newRow("0") << 0 << QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot");
        QTest::newRow("1") << 1 << QStringLiteral("clientName|orderNumber|date|none::dot|underscore|dot");
        QTest::newRow("2") << 2 << QStringLiteral("orderNumber|none|none|none::dot|dot|dot");
        QTest::newRow("7") << 7 << QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot");
        QTest::newRow("-1") << -1 << QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot");
    }

    void presets()
    {
        QFETCH(int, preset);
        QFETCH(QString, stored);
        QCOMPARE(OrderFolderFormat::forPreset(preset).serialize(), stored);
    }

    void buildName_data()
    {
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<Separators>("separators");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("description");
        QTest::addColumn<std::optional<DateFormatOption>>("dateOverride");
        QTest::addColumn<QString>("expected");
        const Segments defaults{kClient, kNumber, kNone, kNone};
        const Separators dots{kDot, kDot, kDot};
        const Separators dotDashUnderscore{kDot, kDash, kUnderscore};
        const std::optional<DateFormatOption> none;
        QTest::newRow("default") << defaults << dots << "Acme"
                                 << "" << none << "Acme.12";
        QTest::newRow("separator before a slot after an empty one")
            << Segments{kClient, kNone, kDate, kNone} << dotDashUnderscore << "Acme"
            << "" << none << "Acme-13.12.2026";
        QTest::newRow("order number alone") << Segments{kNone, kNumber, kNone, kNone} << dotDashUnderscore << "Acme"
                                            << "" << none << "12";
        QTest::newRow("first kept slot without separator")
            << Segments{kDescription, kClient, kNumber, kNone} << dotDashUnderscore << "Acme"
            << "" << none << "Acme-12";
        QTest::newRow("description kept")
            << Segments{kDescription, kClient, kNumber, kNone} << dotDashUnderscore << "Acme"
            << "Logo" << none << "Logo.Acme-12";
        QTest::newRow("space separator") << defaults << Separators{kSpace, kDot, kDot} << "Acme"
                                         << "" << none << "Acme 12";
        QTest::newRow("whitespace collapsed") << defaults << dots << "  Studio \t\n\u00a0 Nord  "
                                              << "" << none << "Studio Nord.12";
        QTest::newRow("forbidden characters") << defaults << dots << "A/B:C"
                                              << "" << none << "A-B-C.12";
        QTest::newRow("every forbidden character") << defaults << dots << "a\\b/c:d\"e*f?g<h>i|j"
                                                   << "" << none << "a-b-c-d-e-f-g-h-i-j.12";
        QTest::newRow("trailing dots") << defaults << dots << "Studio..."
                                       << "" << none << "Studio.12";
        QTest::newRow("only dots skipped") << defaults << dots << "..."
                                           << "" << none << "12";
        QTest::newRow("dots removed before the last trim") << defaults << dots << "A. ."
                                                           << "" << none << "A..12";
        QTest::newRow("dmyDots") << Segments{kDate, kNumber, kNone, kNone} << dots << ""
                                 << "" << std::optional(DateFormatOption::dmyDots) << "13.12.2026.12";
        QTest::newRow("dmySlashes") << Segments{kDate, kNumber, kNone, kNone} << dots << ""
                                    << "" << std::optional(DateFormatOption::dmySlashes) << "13-12-2026.12";
        QTest::newRow("mdySlashes") << Segments{kDate, kNumber, kNone, kNone} << dots << ""
                                    << "" << std::optional(DateFormatOption::mdySlashes) << "12-13-2026.12";
        QTest::newRow("ymdDashes") << Segments{kDate, kNumber, kNone, kNone} << dots << ""
                                   << "" << std::optional(DateFormatOption::ymdDashes) << "2026-12-13.12";
        QTest::newRow("client twice") << Segments{kClient, kClient, kNumber, kNone} << dots << "Acme"
                                      << "" << none << "Acme.Acme.12";
    }

    void buildName()
    {
        QFETCH(Segments, segments);
        QFETCH(Separators, separators);
        QFETCH(QString, client);
        QFETCH(QString, description);
        QFETCH(std::optional<DateFormatOption>, dateOverride);
        QFETCH(QString, expected);
        const OrderFolderFormat format(segments, separators);
        QCOMPARE(format.buildName(client, description, kDecember13, QStringLiteral("12"), dateOverride), expected);
    }

    // A name longer than a folder name may be is cut in its typed slots, in whole characters, the longer slot
    // first; the number and the date after them stay whole, and room stays for the deleted order's mark.
    void buildName_tooLongIsShortened_data()
    {
        QTest::addColumn<Segments>("segments");
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("expected"); // "<n × c>" stands for n times the character c
        const Separators dots{kDot, kDot, kDot};
        QTest::newRow("client of 269 letters, then the number")
            << Segments{kClient, kNumber, kNone, kNone} << QString(269, u'a') << ""
            << "<244×a>.12";
        QTest::newRow("Polish letters, two bytes each: never half of one")
            << Segments{kClient, kNumber, kNone, kNone} << QString(269, u'ż') << ""
            << "<122×ż>.12";
        QTest::newRow("emoji, four bytes each")
            << Segments{kClient, kNumber, kNone, kNone} << QString(100, u'x').replace(u'x', QStringLiteral("😀")) << ""
            << "<61×😀>.12";
        QTest::newRow("date and number after the client stay whole")
            << Segments{kClient, kNumber, kDate, kNone} << QString(300, u'b') << ""
            << "<233×b>.12.13.12.2026";
        QTest::newRow("two typed slots: the short one whole, the long one cut")
            << Segments{kDescription, kClient, kNumber, kNone} << QStringLiteral("Acme") << QString(300, u'd')
            << "<239×d>.Acme.12";
        QTest::newRow("two long typed slots share the room")
            << Segments{kDescription, kClient, kNumber, kNone} << QString(300, u'c') << QString(300, u'd')
            << "<121×d>.<122×c>.12";
        QTest::newRow("a fitting name stays as it is")
            << Segments{kClient, kNumber, kNone, kNone} << QString(244, u'a') << ""
            << "<244×a>.12";
    }
    void buildName_tooLongIsShortened()
    {
        QFETCH(Segments, segments);
        QFETCH(QString, client);
        QFETCH(QString, description);
        QFETCH(QString, expected);
        static const QRegularExpression run(QStringLiteral("<(\\d+)×(.+?)>"));
        QString wanted = expected;
        for (QRegularExpressionMatch match = run.match(wanted); match.hasMatch(); match = run.match(wanted))
            wanted.replace(match.capturedStart(), match.capturedLength(),
                           match.captured(2).repeated(match.captured(1).toInt()));
        const OrderFolderFormat format(segments, {kDot, kDot, kDot});
        bool shortened = false;
        const QString name = format.buildName(client, description, kDecember13, QStringLiteral("12"),
                                              DateFormatOption::dmyDots, &shortened);
        QCOMPARE(name, wanted);
        QVERIFY(name.toUtf8().size() <= OrderFolderFormat::kMaxNameBytes);
        QCOMPARE(OrderFolderFormat::kMaxNameBytes + QByteArray("_DELETED").size(), 255);
        QCOMPARE(shortened, name.size() < client.size() + description.size());
    }

    void buildName_everySlotEmptyGivesNothing()
    {
        const OrderFolderFormat format({kClient, kDescription, kNone, kNumber}, {kDot, kDot, kDot});
        QCOMPARE(format.buildName(QStringLiteral(" . "), QString(), kDecember13, QStringLiteral("...")), QString());
    }

    void buildName_dateFollowsTheUsersFormat()
    {
        await(DateFormatPreferences::instance().setFormat(DateFormatOption::mdySlashes));
        const OrderFolderFormat format({kClient, kNumber, kDate, kNone}, {kDot, kDot, kDot});
        QCOMPARE(format.buildName(QStringLiteral("Pinewick"), QString(), kDecember13, QStringLiteral("128")),
                 QStringLiteral("Pinewick.128.12-13-2026"));
    }

    void load_storesTheDefaultOnlyWhenTheSettingIsMissingOrEmpty()
    {
        m_folder = QDir::tempPath() + QStringLiteral("/format%1").arg(++m_counter);
        DatabaseHelper &helper = DatabaseHelper::instance();
        helper.resetForTests();
        helper.setDatabasePath(m_folder);
        const SqliteFile file(m_folder + QStringLiteral("/Quorvel_DB.db"));
        const QString query = QStringLiteral("SELECT value FROM settings WHERE key = 'order_folder_format'");

        QCOMPARE(await(OrderFolderFormat::load(DatabaseHelper::instance().settings())),
                 OrderFolderFormat::defaultFormat());
        QCOMPARE(file.rows(query), QStringList{QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot")});

        await(helper.settings().insertOrUpdateSetting(QStringLiteral("order_folder_format"), QString()));
        QCOMPARE(await(OrderFolderFormat::load(DatabaseHelper::instance().settings())),
                 OrderFolderFormat::defaultFormat());
        QCOMPARE(file.rows(query), QStringList{QStringLiteral("clientName|orderNumber|none|none::dot|dot|dot")});

        // An invalid text is read as the default but stays as it is.
        await(helper.settings().insertOrUpdateSetting(QStringLiteral("order_folder_format"), QStringLiteral("broken")));
        QCOMPARE(await(OrderFolderFormat::load(DatabaseHelper::instance().settings())),
                 OrderFolderFormat::defaultFormat());
        QCOMPARE(file.rows(query), QStringList{QStringLiteral("broken")});

        await(OrderFolderFormat::forPreset(1).save(DatabaseHelper::instance().settings()));
        QCOMPARE(await(OrderFolderFormat::load(DatabaseHelper::instance().settings())),
                 OrderFolderFormat::forPreset(1));
        QCOMPARE(file.rows(query), QStringList{QStringLiteral("clientName|orderNumber|date|none::dot|underscore|dot")});
    }
};

QUORVEL_TEST_MAIN(TestOrderFolderFormat)
#include "tst_order_folder_format.moc"
