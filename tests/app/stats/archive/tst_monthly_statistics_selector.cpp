#include "app/data/db/database_helper.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"
#include "app/shell/app_context.h"
#include "app/stats/archive/monthly_statistics_selector.h"
#include "app/stats/archive/monthly_statistics_selector_state.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/linear_progress_bar.h"
#include "app/ui/widgets/loading_ring.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/time/timer_source.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/await.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/save_answer.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <qcoro/qcorosignal.h>

#include <limits>
#include <stdexcept>

using namespace quorvel;
using namespace quorvel::app;
using quorvel::tests::await;

namespace {
const QDateTime kNow(QDate(2024, 2, 15), QTime(10, 0));

using MaybeDate = std::optional<QDateTime>;

QCoro::Task<MaybeDate> readyDate(MaybeDate date)
{
    co_return date;
}

QCoro::Task<QVariantMap> failingMonth(QDateTime)
{
    throw std::runtime_error("disk I/O error");
    co_return QVariantMap();
}

using StatisticsCsvMonthReader = StatisticsArchiveCsv::MonthReader;

// Sources that answer at once: the earliest date given, and months read by `month`.
StatisticsArchiveExport::Sources fixedSources(MaybeDate first, StatisticsArchiveCsv::MonthReader month)
{
    StatisticsArchiveExport::Sources sources;
    sources.firstDate = [first] { return readyDate(first); };
    sources.month = std::move(month);
    return sources;
}

// "yyyy-MM" of every month the two selectors offer, newest year first.
QStringList offeredMonths(const MonthlyStatisticsSelectorState &state, const QDate &today)
{
    QStringList months;
    const QDate first = state.firstDate()->date();
    for (int year : state.years()) {
        for (int month : MonthlyStatisticsSelectorState::monthsOf(year, first, today))
            months << QDate(year, month, 1).toString(QStringLiteral("yyyy-MM"));
    }
    return months;
}

QStringList textsOf(const QList<QLabel *> &labels)
{
    QStringList texts;
    for (const QLabel *label : labels)
        texts << label->text();
    return texts;
}

QStringList entriesOf(const QComboBox *selector)
{
    QStringList entries;
    for (int index = 0; index < selector->count(); ++index)
        entries << selector->itemText(index);
    return entries;
}

// Picks the entry holding `value` as the user does.
void pick(QComboBox *selector, int value)
{
    const int index = selector->findData(value);
    QVERIFY2(index >= 0, qPrintable(QString::number(value)));
    selector->setCurrentIndex(index);
    emit selector->activated(index);
}

// The earliest date, held back until the test answers it.
class FirstDateGate : public QObject {
    Q_OBJECT
public:
    MaybeDate date;
    bool fail = false;
    void answer() { emit answered(); }
signals:
    void answered();
};

QCoro::Task<MaybeDate> waitForFirstDate(FirstDateGate *gate)
{
    co_await qCoro(gate, &FirstDateGate::answered);
    if (gate->fail)
        throw std::runtime_error("database is locked");
    co_return std::as_const(gate->date);
}

QCoro::Task<QVariantMap> readyMonth(QVariantMap stats)
{
    co_return stats;
}

// The save dialog, held open until the test answers it.
class SaveGate : public QObject {
    Q_OBJECT
public:
    std::optional<QString> path;
    int asked = 0;
    void answer() { emit answered(); }
signals:
    void answered();
};

QCoro::Task<std::optional<QString>> waitAtGate(SaveGate *gate)
{
    ++gate->asked;
    co_await qCoro(gate, &SaveGate::answered);
    co_return std::as_const(gate->path); // QCoro moves from a non-const lvalue given to co_return
}

// One month's read held back until the test opens the gate.
class MonthGate : public QObject {
    Q_OBJECT
public:
    QDate month;
    int held = 0;
    void open() { emit opened(); }
signals:
    void opened();
};

QCoro::Task<QList<QVariantMap>> readAfterGate(MonthGate *gate, StatisticsArchiveCsv::MonthsReader read, QDate first,
                                              QDate last)
{
    co_await qCoro(gate, &MonthGate::opened);
    co_return co_await read(first, last);
}

// The first read of the months from the gate's month on waits for the gate; every other read goes through at once.
StatisticsArchiveCsv::MonthsReader heldOnce(MonthGate *gate, StatisticsArchiveCsv::MonthsReader read)
{
    return [gate, read](QDate first, QDate last) {
        if (first == gate->month && gate->held++ == 0)
            return readAfterGate(gate, read, first, last);
        return read(first, last);
    };
}

// The visible dialogs laid over the window.
QList<QDialog *> shownDialogs(QWidget *window)
{
    QList<QDialog *> shown;
    for (QDialog *dialog : window->findChildren<QDialog *>()) {
        if (dialog->isVisible())
            shown << dialog;
    }
    return shown;
}
} // namespace

class TestMonthlyStatisticsSelector : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_db;
    tests::ManualClock m_clock{kNow};
    std::unique_ptr<QWidget> m_window;

    StatisticsArchiveExport::Sources databaseSources()
    {
        return StatisticsArchiveExport::sourcesOf(DatabaseHelper::instance().statistics());
    }

    // Clients from November 2023; orders in November 2023 (an average of 1234.5, a goal of 2500 unless given) and
    // January 2024.
    void fillArchive(const QString &goal = QStringLiteral("2500"))
    {
        m_db.file().exec(
            QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Me', %1);"
                           "INSERT INTO klient (id, nazwa, created_at, is_hidden) VALUES "
                           "(1, 'Atelier Nowak', '2023-11-03T09:00:00.000', 0), (2, 'Studio Kwadrat', "
                           "'2023-11-20T09:00:00.000', 0);"
                           "INSERT INTO zlecenie (id, klient_id, data_zlecenia, total_cost, is_deleted) VALUES "
                           "(1, 1, '2023-11-05T10:00:00.000', 1000, 0), (2, 1, '2023-11-06T10:00:00.000', 237, 0),"
                           "(3, 2, '2023-11-07T10:00:00.000', 2466.5, 0), (4, 2, '2024-01-10T10:00:00.000', 99.5, 0)")
                .arg(goal));
    }

    MonthlyStatisticsSelector *openSelector(StatisticsArchiveExport::Sources sources,
                                            StatisticsArchiveExport::SaveDialog saveDialog = {})
    {
        auto *selector = new MonthlyStatisticsSelector(std::move(sources), std::move(saveDialog),
                                                       tests::programRoot(m_window.get()));
        selector->setGeometry(10, 60, 340, 560);
        selector->setContentHeight(MonthlyStatisticsSelector::contentHeight(m_window->height()));
        selector->show();
        return selector;
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init()
    {
        engine::Clock::setInstance(&m_clock);
        m_clock.m_now = kNow;
        m_db.open(QStringLiteral("monthly"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_window = tests::programWindow({428, 700});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
    }
    void cleanup()
    {
        m_window.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // The selectors offer every month from the earliest recorded date to the current one, and the archive opens on
    // the earliest month. Without any date it says so instead of turning for ever.
    void monthList_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<MaybeDate>("first");
        QTest::addColumn<QStringList>("years");
        QTest::addColumn<QStringList>("offered");
        QTest::addColumn<QString>("opened");
        QTest::newRow("first order in November 2023")
            << kNow << MaybeDate(QDateTime(QDate(2023, 11, 5), QTime(10, 0))) << QStringList{"2024", "2023"}
            << QStringList{"2024-01", "2024-02", "2023-11", "2023-12"} << "2023-11";
        QTest::newRow("15 March 2023 to 10 May 2025")
            << QDateTime(QDate(2025, 5, 10), QTime(12, 0)) << MaybeDate(QDateTime(QDate(2023, 3, 15), QTime(9, 30)))
            << QStringList{"2025", "2024", "2023"}
            << QStringList{"2025-01", "2025-02", "2025-03", "2025-04", "2025-05", "2024-01", "2024-02",
                           "2024-03", "2024-04", "2024-05", "2024-06", "2024-07", "2024-08", "2024-09",
                           "2024-10", "2024-11", "2024-12", "2023-03", "2023-04", "2023-05", "2023-06",
                           "2023-07", "2023-08", "2023-09", "2023-10", "2023-11", "2023-12"}
            << "2023-03";
        QTest::newRow("first date in the current month") << kNow << MaybeDate(QDateTime(QDate(2024, 2, 3), QTime(9, 0)))
                                                         << QStringList{"2024"} << QStringList{"2024-02"} << "2024-02";
        QTest::newRow("three years") << kNow << MaybeDate(QDateTime(QDate(2021, 3, 15), QTime(9, 0)))
                                     << QStringList{"2024", "2023", "2022", "2021"}
                                     << QStringList{"2024-01", "2024-02", "2023-01", "2023-02", "2023-03", "2023-04",
                                                    "2023-05", "2023-06", "2023-07", "2023-08", "2023-09", "2023-10",
                                                    "2023-11", "2023-12", "2022-01", "2022-02", "2022-03", "2022-04",
                                                    "2022-05", "2022-06", "2022-07", "2022-08", "2022-09", "2022-10",
                                                    "2022-11", "2022-12", "2021-03", "2021-04", "2021-05", "2021-06",
                                                    "2021-07", "2021-08", "2021-09", "2021-10", "2021-11", "2021-12"}
                                     << "2021-03";
        QTest::newRow("a first date after today counts as today")
            << kNow << MaybeDate(QDateTime(QDate(2024, 5, 1), QTime(9, 0))) << QStringList{"2024"}
            << QStringList{"2024-02"} << "2024-02";
        QTest::newRow("no orders and no clients") << kNow << MaybeDate() << QStringList() << QStringList() << "";
    }
    void monthList()
    {
        QFETCH(QDateTime, now);
        QFETCH(MaybeDate, first);
        QFETCH(QStringList, years);
        QFETCH(QStringList, offered);
        QFETCH(QString, opened);
        m_clock.m_now = now;
        MonthlyStatisticsSelector *selector = openSelector(fixedSources(first, failingMonth));
        const MonthlyStatisticsSelectorState &state = selector->state();
        QTRY_VERIFY(state.startStatus() != MonthlyStatisticsSelectorState::Start::Loading);
        if (!first) {
            QCOMPARE(state.startStatus(), MonthlyStatisticsSelectorState::Start::None);
            QVERIFY(state.years().isEmpty());
            QVERIFY(selector->archiveMessage()->isVisible());
            QCOMPARE(selector->archiveMessage()->text(), QStringLiteral("No data"));
            return;
        }
        QCOMPARE(state.startStatus(), MonthlyStatisticsSelectorState::Start::Known);
        QCOMPARE(offeredMonths(state, now.date()), offered);
        QCOMPARE(state.selectedDate().toString(QStringLiteral("yyyy-MM")), opened);
        QCOMPARE(entriesOf(selector->yearSelector()), years);
        QCOMPARE(selector->yearSelector()->currentText(), opened.left(4));
        QCOMPARE(selector->monthSelector()->currentData().toInt(), opened.mid(5).toInt());
    }

    // While the earliest date is read the archive shows its ring alone. Once the read answers that there is none, or
    // fails, a text takes the ring's place for good.
    void startWithoutDate_data()
    {
        QTest::addColumn<bool>("fail");
        QTest::addColumn<QString>("text");
        QTest::newRow("neither orders nor clients") << false << "No data";
        QTest::newRow("read failed") << true << "Error: database is locked";
    }
    void startWithoutDate()
    {
        QFETCH(bool, fail);
        QFETCH(QString, text);
        FirstDateGate gate;
        gate.fail = fail;
        StatisticsArchiveExport::Sources sources = fixedSources(MaybeDate(), failingMonth);
        sources.firstDate = [&gate] { return waitForFirstDate(&gate); };
        MonthlyStatisticsSelector *selector = openSelector(sources);
        QTRY_COMPARE(selector->state().startStatus(), MonthlyStatisticsSelectorState::Start::Loading);
        QVERIFY(selector->startRing()->isVisible());
        QVERIFY(selector->startRing()->isTurning());
        QVERIFY(!selector->archiveMessage()->isVisible());
        QVERIFY(!selector->exportButton()->isVisible());

        gate.answer();
        QTRY_VERIFY(selector->archiveMessage()->isVisible());
        QCOMPARE(selector->archiveMessage()->text(), text);
        QVERIFY(!selector->startRing()->isVisible());
        QVERIFY(!selector->startRing()->isTurning());
        QVERIFY(!selector->yearSelector()->isVisible());
        if (!fail)
            QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("statistics_archive_no_data.png"), 100));
    }

    // The month selector lists the picked year's months; a year that lacks the month shown moves it to the nearest
    // month it has, so the selector always shows the month whose figures are shown.
    void monthsOfThePickedYear_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("year");
        QTest::addColumn<QStringList>("months");
        QTest::addColumn<QDate>("expected");
        const QStringList all{"January", "February", "March",     "April",   "May",      "June",
                              "July",    "August",   "September", "October", "November", "December"};
        QTest::newRow("2023 from March 2023") << QDate(2023, 3, 15) << 2023 << all.mid(2) << QDate(2023, 3, 1);
        QTest::newRow("2024 from March 2023: kept") << QDate(2023, 3, 15) << 2024 << all << QDate(2024, 3, 1);
        QTest::newRow("2025 from March 2024: kept") << QDate(2024, 3, 1) << 2025 << all.mid(0, 5) << QDate(2025, 3, 1);
        QTest::newRow("2025 from December 2024: the current month")
            << QDate(2024, 12, 1) << 2025 << all.mid(0, 5) << QDate(2025, 5, 1);
        QTest::newRow("2023 from January 2024: the first month")
            << QDate(2024, 1, 1) << 2023 << all.mid(2) << QDate(2023, 3, 1);
    }
    void monthsOfThePickedYear()
    {
        QFETCH(QDate, shown);
        QFETCH(int, year);
        QFETCH(QStringList, months);
        QFETCH(QDate, expected);
        m_clock.m_now = QDateTime(QDate(2025, 5, 10), QTime(12, 0));
        QList<QDateTime> asked;
        auto month = [&asked](QDateTime date) {
            asked << date;
            return readyMonth(QVariantMap{{statistics_keys::kNewOrders, date.date().month()}});
        };
        MonthlyStatisticsSelector *selector =
            openSelector(fixedSources(QDateTime(QDate(2023, 3, 15), QTime(9, 30)), month));
        MonthlyStatisticsSelectorState &state = selector->state();
        QTRY_COMPARE(state.startStatus(), MonthlyStatisticsSelectorState::Start::Known);
        if (shown != QDate(2023, 3, 15))
            state.updateSelectedMonth(shown.year(), shown.month());

        pick(selector->yearSelector(), year);
        QTRY_COMPARE(state.figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QCOMPARE(state.selectedDate(), QDateTime(expected, QTime(0, 0)));
        QCOMPARE(asked.last(), QDateTime(expected, QTime(0, 0)));
        QCOMPARE(entriesOf(selector->monthSelector()), months);
        QCOMPARE(selector->yearSelector()->currentText(), QString::number(year));
        QCOMPARE(selector->monthSelector()->currentText(), QLocale(QLocale::English).monthName(expected.month()));
        QCOMPARE(selector->figureValues().first()->text(), QString::number(expected.month()));
    }

    // A year is picked with the month kept where the year offers it, else moved to the nearest month it offers.
    void pickYear_data()
    {
        QTest::addColumn<QDate>("shown");
        QTest::addColumn<int>("year");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("November 2023 to 2024: the current month") << QDate(2023, 11, 1) << 2024 << QDate(2024, 2, 1);
        QTest::newRow("January 2024 to 2023: the first month") << QDate(2024, 1, 1) << 2023 << QDate(2023, 11, 1);
        QTest::newRow("December 2023 to 2023: kept") << QDate(2023, 12, 1) << 2023 << QDate(2023, 12, 1);
    }
    void pickYear()
    {
        QFETCH(QDate, shown);
        QFETCH(int, year);
        QFETCH(QDate, expected);
        fillArchive();
        MonthlyStatisticsSelector *selector = openSelector(databaseSources());
        MonthlyStatisticsSelectorState &state = selector->state();
        QTRY_COMPARE(state.startStatus(), MonthlyStatisticsSelectorState::Start::Known);
        state.updateSelectedMonth(shown.year(), shown.month());
        state.selectYear(year);
        QCOMPARE(state.selectedDate(), QDateTime(expected, QTime(0, 0)));
        QCOMPARE(selector->monthSelector()->currentData().toInt(), expected.month());
    }

    // The archive opens on the earliest month; picking another shows that month's seven figures, rounded halves away
    // from zero.
    void pickMonth_loadsItsFigures()
    {
        fillArchive();
        MonthlyStatisticsSelector *selector = openSelector(databaseSources());
        QTRY_COMPARE(textsOf(selector->figureValues()),
                     (QStringList{"3", "2", "1235", "3704", "148%", "Atelier Nowak", "Studio Kwadrat"}));
        QCOMPARE(selector->monthSelector()->currentText(), QStringLiteral("November"));

        const int december = selector->monthSelector()->findData(12);
        selector->monthSelector()->setCurrentIndex(december);
        emit selector->monthSelector()->activated(december);
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QCOMPARE(selector->state().selectedDate(), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        QCOMPARE(textsOf(selector->figureValues()), (QStringList{"0", "0", "0", "0", "0%", "N/A", "N/A"}));
    }

    // A goal of 0 (what the set-up stores when the user gives none) or below is no goal: the percentage shows 0 %,
    // as on the statistics panel, whatever was earned.
    void withoutAGoal_showsZeroPercent_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::newRow("goal 0") << "0";
        QTest::newRow("goal below 0") << "-500";
    }
    void withoutAGoal_showsZeroPercent()
    {
        QFETCH(QString, goal);
        fillArchive(goal);
        MonthlyStatisticsSelector *selector = openSelector(databaseSources());
        QTRY_COMPARE(textsOf(selector->figureValues()),
                     (QStringList{"3", "2", "1235", "3704", "0%", "Atelier Nowak", "Studio Kwadrat"}));
    }

    // Halves go away from zero, digits stay plain at any size, and a figure that is not a finite number shows the
    // neutral text instead of a made-up number.
    void wholeNumber_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("half up") << QVariant(1234.5) << "1235";
        QTest::newRow("half down away from zero") << QVariant(-2.5) << "-3";
        QTest::newRow("-0.5 away from zero") << QVariant(-0.5) << "-1";
        QTest::newRow("-0.4 is 0, not -0") << QVariant(-0.4) << "0";
        QTest::newRow("49.5 %") << QVariant(49.5) << "50";
        QTest::newRow("large, no grouping") << QVariant(1234567.0) << "1234567";
        QTest::newRow("beyond any integer type") << QVariant(1e20) << "100000000000000000000";
        QTest::newRow("a whole count") << QVariant(42) << "42";
        QTest::newRow("infinite") << QVariant(std::numeric_limits<double>::infinity()) << "N/A";
        QTest::newRow("minus infinite") << QVariant(-std::numeric_limits<double>::infinity()) << "N/A";
        QTest::newRow("not a number") << QVariant(std::numeric_limits<double>::quiet_NaN()) << "N/A";
        QTest::newRow("absent") << QVariant() << "0";
    }
    void wholeNumber()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, expected);
        QCOMPARE(MonthlyStatisticsSelectorState::wholeNumber(value), expected);
    }

    // The seven figures of a month as the archive shows them, in order. A monthly goal of 0 leaves the percentage
    // without a number: it shows 0 %, as the statistics panel does.
    void figuresShown_data()
    {
        using namespace statistics_keys;
        const double infinite = std::numeric_limits<double>::infinity();
        const double notANumber = std::numeric_limits<double>::quiet_NaN();
        QTest::addColumn<QVariantMap>("stats");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("halves rounded away from zero")
            << QVariantMap{{kNewOrders, 3},
                           {kNewClients, 2},
                           {kAverageOrderValue, 1234.5},
                           {kRevenueAmount, 3703.5},
                           {kRevenuePercent, 49.5},
                           {kMostFrequentClient, "Atelier Nowak"},
                           {kMostProfitableClient, "Studio Kwadrat"}}
            << QStringList{"3", "2", "1235", "3704", "50%", "Atelier Nowak", "Studio Kwadrat"};
        QTest::newRow("a refund month below zero") << QVariantMap{{kNewOrders, 1},
                                                                  {kNewClients, 0},
                                                                  {kAverageOrderValue, -0.5},
                                                                  {kRevenueAmount, -0.5},
                                                                  {kRevenuePercent, -0.5},
                                                                  {kMostFrequentClient, "A"},
                                                                  {kMostProfitableClient, "A"}}
                                                   << QStringList{"1", "0", "-1", "-1", "-1%", "A", "A"};
        QTest::newRow("goal 0: revenue over nothing") << QVariantMap{{kNewOrders, 2},
                                                                     {kNewClients, 1},
                                                                     {kAverageOrderValue, 150.0},
                                                                     {kRevenueAmount, 300.0},
                                                                     {kRevenuePercent, infinite},
                                                                     {kMostFrequentClient, "A"},
                                                                     {kMostProfitableClient, "A"}}
                                                      << QStringList{"2", "1", "150", "300", "0%", "A", "A"};
        QTest::newRow("goal 0: nothing over nothing") << QVariantMap{{kNewOrders, 0},
                                                                     {kNewClients, 0},
                                                                     {kAverageOrderValue, 0.0},
                                                                     {kRevenueAmount, 0.0},
                                                                     {kRevenuePercent, notANumber},
                                                                     {kMostFrequentClient, kNotAvailable},
                                                                     {kMostProfitableClient, kNotAvailable}}
                                                      << QStringList{"0", "0", "0", "0", "0%", "N/A", "N/A"};
    }
    void figuresShown()
    {
        QFETCH(QVariantMap, stats);
        QFETCH(QStringList, shown);
        MonthlyStatisticsSelector *selector = openSelector(fixedSources(
            QDateTime(QDate(2023, 11, 5), QTime(10, 0)), [stats](QDateTime) { return readyMonth(stats); }));
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QCOMPARE(textsOf(selector->figureValues()), shown);
        QVERIFY(!selector->figuresMessage()->isVisible());
        if (QTest::currentDataTag() == QLatin1String("halves rounded away from zero"))
            QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("statistics_archive_figures.png"), 100));
    }

    // A client's long or strange name among the figures keeps to two lines of the selector, cut with "…" (whole in
    // the tool tip), and an override in it turns only the name.
    void clientFigures_keepToTheSelector_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850) << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("300 characters with overrides") << QStringLiteral("App4 \u202Eevil ").repeated(28) << true;
    }
    void clientFigures_keepToTheSelector()
    {
        using namespace statistics_keys;
        QFETCH(QString, client);
        QFETCH(bool, cut);
        const QVariantMap stats{{kNewOrders, 3},
                                {kNewClients, 2},
                                {kAverageOrderValue, 1234.5},
                                {kRevenueAmount, 3703.5},
                                {kRevenuePercent, 49.5},
                                {kMostFrequentClient, client},
                                {kMostProfitableClient, client}};
        MonthlyStatisticsSelector *selector = openSelector(fixedSources(
            QDateTime(QDate(2023, 11, 5), QTime(10, 0)), [stats](QDateTime) { return readyMonth(stats); }));
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        const QList<QLabel *> values = selector->figureValues();
        QCOMPARE(values.size(), 7);
        QVERIFY2(selector->minimumSizeHint().width() <= 340,
                 qPrintable(QString::number(selector->minimumSizeHint().width())));
        for (QLabel *value : values.mid(5)) {
            QCOMPARE(value->text(), client);
            auto *clamped = qobject_cast<ClampedLabel *>(value);
            QVERIFY(clamped);
            QVERIFY(clamped->maximumLines() <= 2);
            const QString shown = clamped->shownText();
            QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
            for (const QString &line : shown.split(u'\n'))
                QVERIFY2(tests::readsAsItsFolder(line), qPrintable(line));
        }
        QVERIFY(tests::savePngIfAsked(m_window.get(),
                                      QStringLiteral("statistics_archive_client_%1.png")
                                          .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_')),
                                      100));
    }

    // A failed read shows its error in the figures area; the selectors stay usable.
    void failedMonth_showsTheError()
    {
        MonthlyStatisticsSelector *selector =
            openSelector(fixedSources(QDateTime(QDate(2023, 11, 5), QTime(10, 0)), failingMonth));
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Failed);
        QVERIFY(selector->figuresMessage()->isVisible());
        QCOMPARE(selector->figuresMessage()->text(), QStringLiteral("Error: disk I/O error"));
        QVERIFY(selector->monthSelector()->isEnabled());
        QVERIFY(selector->exportButton()->isEnabled());
    }

    // The button runs the export; until the export ends it is disabled and says it is exporting, and a second press
    // starts nothing. The outcome is then reported and the button is enabled again.
    void exportButton_busyWhileTheExportRuns_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("noticeTitle");
        QTest::newRow("written") << false << "Success";
        QTest::newRow("cancelled") << true << "PDF file save was canceled.";
    }
    void exportButton_busyWhileTheExportRuns()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, noticeTitle);
        fillArchive();
        SaveGate gate;
        if (!cancel)
            gate.path = QDir(m_db.folder()).filePath(QStringLiteral("archive.csv"));
        MonthlyStatisticsSelector *selector =
            openSelector(databaseSources(), [&gate](QWidget *, QString, QString) { return waitAtGate(&gate); });
        QTRY_VERIFY(selector->exportButton()->isVisible());
        QPushButton *button = selector->exportButton();
        QCOMPARE(button->text(), QStringLiteral("Export statistics to CSV"));

        QTest::mouseClick(button, Qt::LeftButton);
        QTRY_COMPARE(gate.asked, 1);
        QVERIFY(selector->state().isExporting());
        QVERIFY(!button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Exporting..."));
        if (!cancel && !qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR")) {
            QTest::qWait(100);
            QVERIFY(m_window->grab().save(
                QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(QStringLiteral("statistics_archive_busy.png"))));
        }
        emit button->clicked();
        QTest::qWait(20);
        QCOMPARE(gate.asked, 1);

        gate.answer();
        QTRY_VERIFY(button->isEnabled());
        QCOMPARE(button->text(), QStringLiteral("Export statistics to CSV"));
        auto *notice = m_window->findChild<CustomTopSnackBar *>();
        QVERIFY(notice);
        QCOMPARE(notice->title(), noticeTitle);
        QCOMPARE(QFile::exists(QDir(m_db.folder()).filePath(QStringLiteral("archive.csv"))), !cancel);
    }

    // A long export shows its progress inside the archive, above the button, and lays nothing over the archive: the
    // selectors stay enabled with nothing on top of them, and a month picked while the export runs shows its
    // figures. The bar goes when the export ends, and the month picked stays.
    void longExport_leavesTheSelectorsUsable()
    {
        fillArchive();
        tests::ManualTimerSource timers;
        engine::TimerSource::setInstance(&timers);
        const auto restoreTimers = qScopeGuard([] { engine::TimerSource::setInstance(nullptr); });
        MonthGate gate;
        gate.month = QDate(2024, 1, 1); // the third of the four months exported, read with the fourth
        StatisticsArchiveExport::Sources sources = databaseSources();
        sources.months = heldOnce(&gate, sources.months);
        tests::SaveAnswer answer;
        answer.path = QDir(m_db.folder()).filePath(QStringLiteral("archive.csv"));
        QPointer<StatisticsArchiveDialog> archive =
            new StatisticsArchiveDialog(sources, m_window.get(), [&answer](QWidget *, QString title, QString name) {
                return tests::answerSave(&answer, std::move(title), std::move(name));
            });
        archive->setAttribute(Qt::WA_DeleteOnClose);
        archive->open();
        MonthlyStatisticsSelector *selector = archive->selector();
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        auto *bar = selector->findChild<QWidget *>(QStringLiteral("exportProgress"));
        QVERIFY(bar);
        QVERIFY(!bar->isVisible());
        auto *figures = selector->findChild<QScrollArea *>();
        QVERIFY(figures);
        // The room the figures take once the archive is laid out, which a shown dialog is only after a turn or two.
        QTRY_VERIFY(figures->height() > 100);
        const QRect figuresRoom = figures->geometry();

        QTest::mouseClick(selector->exportButton(), Qt::LeftButton);
        QTRY_COMPARE(gate.held, 1);
        QVERIFY(!bar->isVisible()); // a short export never shows it
        timers.advance(StatisticsArchiveExport::kProgressDelay);
        QTRY_VERIFY(bar->isVisible());
        QVERIFY(selector->isAncestorOf(bar));
        QCOMPARE(qobject_cast<LinearProgressBar *>(bar)->value(), 0.5); // two of four months read
        // In the gap between the figures and the button, taking no room from the figures.
        QVERIFY(bar->geometry().bottom() < selector->exportButton()->geometry().top());
        QVERIFY(bar->mapTo(selector, QPoint(0, 0)).y() > figures->mapTo(selector, figures->rect().bottomLeft()).y());
        // The figures' lower edge where it was, their height not taken from (the rows above them may still settle).
        QCOMPARE(figures->geometry().bottom(), figuresRoom.bottom());
        QVERIFY(figures->height() >= figuresRoom.height());
        QVERIFY(!selector->exportButton()->isEnabled());
        QCOMPARE(shownDialogs(m_window.get()), QList<QDialog *>{archive.data()});
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("statistics_archive_exporting.png"), 200));

        // The selectors: enabled, the topmost widget where they are once the dialog has settled (on a busy machine
        // its opening may still be drawn over them for a moment), and taking a pick.
        for (QComboBox *box : {selector->yearSelector(), selector->monthSelector()}) {
            QVERIFY(box->isEnabled());
            const auto hit = [this, box] {
                return m_window->childAt(box->mapTo(m_window.get(), box->rect().center()));
            };
            QTRY_VERIFY2(hit() == box || box->isAncestorOf(hit()), hit() ? qPrintable(hit()->objectName()) : "nothing");
        }
        QTest::mouseClick(selector->monthSelector(), Qt::LeftButton);
        QTRY_VERIFY(selector->monthSelector()->view()->isVisible()); // its list opened
        QTest::keyClick(selector->monthSelector()->view(), Qt::Key_Escape);
        QTRY_VERIFY(!selector->monthSelector()->view()->isVisible());
        QTest::keyClick(selector->monthSelector(), Qt::Key_Down);
        QTRY_COMPARE(selector->state().selectedDate(), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        QTRY_COMPARE(selector->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QCOMPARE(selector->monthSelector()->currentText(), QStringLiteral("December"));
        QVERIFY(selector->state().isExporting());

        gate.open();
        QTRY_VERIFY(selector->exportButton()->isEnabled());
        QVERIFY(!bar->isVisible());
        QVERIFY(QFile::exists(*answer.path));
        QCOMPARE(selector->state().selectedDate(), QDateTime(QDate(2023, 12, 1), QTime(0, 0)));
        archive->close();
        QTRY_VERIFY(!archive);
    }

    // The statistics panel's archive button opens the archive in its dialog, 80 % of the window plus 10 wide; a tap
    // outside closes it. Pictures of it in English and Polish when QUORVEL_PNG_DIR names a folder.
    // In every language the selectors show their entries whole, however long the month's name: the title gives
    // way and wraps.
    void selectorsShowTheirEntriesWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
        QTest::newRow("fr") << "fr";
    }
    void selectorsShowTheirEntriesWhole()
    {
        QFETCH(QString, language);
        S::load(language);
        fillArchive();
        MonthlyStatisticsSelector *selector = openSelector(databaseSources());
        QTRY_VERIFY(selector->monthSelector()->count() > 0);
        QApplication::processEvents();
        for (QComboBox *box : {selector->yearSelector(), selector->monthSelector()}) {
            QVERIFY2(box->width() >= box->sizeHint().width(), qPrintable(QStringLiteral("%1: %2 < %3")
                                                                             .arg(box->currentText())
                                                                             .arg(box->width())
                                                                             .arg(box->sizeHint().width())));
            QVERIFY(box->geometry().right() < selector->width());
        }
    }

    void openedFromTheStatisticsPanel_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("tooltip");
        QTest::newRow("en") << "en"
                            << "Statistics Archive";
        QTest::newRow("pl") << "pl"
                            << "Archiwum statystyk";
    }
    void openedFromTheStatisticsPanel()
    {
        QFETCH(QString, language);
        QFETCH(QString, tooltip);
        S::load(language);
        fillArchive();
        AppContext context(DatabaseHelper::instance());
        auto *panel = new StatisticsWidget(QStringLiteral("StatisticsReload-0"), context, DatabaseHelper::instance(),
                                           tests::programRoot(m_window.get()));
        panel->setGeometry(m_window->rect());
        panel->show();
        QCOMPARE(panel->archiveButton()->toolTip(), tooltip);
        const QString pictures = qEnvironmentVariable("QUORVEL_PNG_DIR");
        if (!pictures.isEmpty()) {
            QTest::qWait(300);
            QVERIFY(m_window->grab().save(
                QDir(pictures).filePath(QStringLiteral("statistics_archive_button_%1.png").arg(language))));
        }

        QTest::mouseClick(panel->archiveButton(), Qt::LeftButton);
        QPointer<StatisticsArchiveDialog> dialog = m_window->findChild<StatisticsArchiveDialog *>();
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->isVisible());
        QTRY_COMPARE(dialog->selector()->state().figuresStatus(), MonthlyStatisticsSelectorState::Figures::Finished);
        QCOMPARE(dialog->cardGeometry().width(), 352); // 0.8 × 428 + 10
        QTRY_COMPARE(dialog->selector()->height(), MonthlyStatisticsSelector::contentHeight(700));

        if (!pictures.isEmpty()) {
            QTest::qWait(100);
            QVERIFY(m_window->grab().save(
                QDir(pictures).filePath(QStringLiteral("statistics_archive_%1.png").arg(language))));
        }
        QTest::mouseClick(dialog, Qt::LeftButton, {}, QPoint(4, 4));
        QTRY_VERIFY(!dialog);
    }
};

QUORVEL_TEST_MAIN(TestMonthlyStatisticsSelector)
#include "tst_monthly_statistics_selector.moc"
