#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/calendar_day_grid.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/shell/app_context.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "app/ui/widgets/text_label.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/ticking_clock.h"
#include "tests/support/widget_fixtures.h"

#include <QHelpEvent>
#include <QLabel>
#include <QTest>
#include <QToolButton>
#include <QToolTip>

#include <ctime>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

class TestCalendarWidget : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualTimerSource *m_timers = nullptr;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    // The toolkit's tool tip window while one is shown.
    static QWidget *toolTipLabel()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (widget->inherits("QTipLabel"))
                return widget;
        return nullptr;
    }
    CalendarWidget *open(engine::Clock &clock)
    {
        auto *view = new CalendarWidget(*m_context, db().deadlineQueries(), &clock, m_timers,
                                        tests::programRoot(m_window.get()));
        view->setGeometry(m_window->rect().adjusted(10, 10, -10, -10));
        view->show();
        return view;
    }
    void addOrder(int client, const QString &deadline, const QString &description, int closed = 0, int deleted = 0,
                  int finished = 0)
    {
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, deadline, opis_zlecenia, is_closed, "
                                              "is_deleted, is_finish) VALUES (%1, '%2', '%3', %4, %5, %6)")
                                   .arg(client)
                                   .arg(deadline, description)
                                   .arg(closed)
                                   .arg(deleted)
                                   .arg(finished));
    }

private slots:
    void initTestCase()
    {
        // Clocks here go forward on 31 March 2024 (a 23-hour day) and back on 27 October 2024 (25 hours).
        qputenv("TZ", "Europe/Warsaw");
        tzset();
        QVERIFY(!QDateTime(QDate(2024, 3, 31), QTime(2, 30)).isValid());
    }
    void init()
    {
        m_timers = new tests::ManualTimerSource;
        m_database.open(QStringLiteral("deadlinecalendar"));
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
        m_window = tests::programWindow({300, 260});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier Nowak', "
                                              "0), (2, 'Studio Kwadrat', 0), (3, 'Ukryty', 1)"));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        delete m_timers;
        S::load(QStringLiteral("en"));
    }

    // Days of open orders are marked, in the neighbouring months' days too; a hovered day lists its orders by client.
    void marksAndTooltips()
    {
        addOrder(1, QStringLiteral("2021-02-10T10:00:00.000"), QStringLiteral("Ulotka"));
        addOrder(2, QStringLiteral("2021-02-10T12:00:00.000"), QStringLiteral("Logo"));
        addOrder(1, QStringLiteral("2021-02-10T17:30:00.000"), QStringLiteral("Plakat"));
        addOrder(1, QStringLiteral("2021-03-02T09:00:00.000"), QStringLiteral("Wizytówki"), 1);
        addOrder(3, QStringLiteral("2021-02-11T09:00:00.000"), QStringLiteral("Ukryte"));
        addOrder(1, QStringLiteral("2021-02-12T09:00:00.000"), QStringLiteral("Usunięte"), 0, 1);
        addOrder(1, QStringLiteral("2021-02-15T09:00:00.000"), QStringLiteral("Archiwum"), 0, 0, 1);
        tests::ManualClock clock(QDateTime(QDate(2021, 2, 3), QTime(9, 0)));
        CalendarWidget *view = open(clock);
        QTRY_VERIFY(view->isMarked(QDate(2021, 2, 10)));

        QCOMPARE(view->titleText(), QStringLiteral("February 2021"));
        QCOMPARE(view->weeks().size(), 4);
        QCOMPARE(view->today(), QDate(2021, 2, 3));
        QCOMPARE(view->toolTipFor(QDate(2021, 2, 10)),
                 QStringLiteral("Atelier Nowak:\nUlotka\nPlakat\n\nStudio Kwadrat:\nLogo"));
        QVERIFY(view->isMarked(QDate(2021, 3, 2))); // closed, not finished
        QVERIFY(!view->isMarked(QDate(2021, 2, 11)));
        QVERIFY(!view->isMarked(QDate(2021, 2, 12)));
        QVERIFY(!view->isMarked(QDate(2021, 2, 15)));
        QCOMPARE(view->toolTipFor(QDate(2021, 2, 11)), QString());

        // March 2021 starts on a Monday in the grid's first week of February 22: the 2nd is in March's grid. The
        // calendar keeps the orders of the weeks it shows alone, so the new month's are read when it is shown.
        view->findChild<QToolButton *>(QStringLiteral("nextMonth"))->click();
        QCOMPARE(view->titleText(), QStringLiteral("March 2021"));
        QTRY_COMPARE(view->toolTipFor(QDate(2021, 3, 2)), QStringLiteral("Atelier Nowak:\nWizytówki"));
        QCOMPARE(view->toolTipFor(QDate(2021, 2, 10)), QString());
        QVERIFY(view->isMarked(QDate(2021, 2, 10)));
        view->findChild<QToolButton *>(QStringLiteral("previousMonth"))->click();
        view->findChild<QToolButton *>(QStringLiteral("previousMonth"))->click();
        QCOMPARE(view->titleText(), QStringLiteral("January 2021"));
        view->findChild<QToolButton *>(QStringLiteral("previousMonth"))->click();
        QCOMPARE(view->titleText(), QStringLiteral("December 2020"));

        // The grid finds the hovered day where it draws it.
        view->nextMonth();
        view->nextMonth();
        auto *grid = view->findChild<CalendarDayGrid *>();
        QCOMPARE(grid->dayAt(grid->cellRect(QDate(2021, 2, 10)).center()), QDate(2021, 2, 10));
        QVERIFY(!grid->cellRect(QDate(2021, 3, 1)).isValid());
    }

    // Hovering a marked day shows its orders in a tool tip of the dark theme, as the application's root styles it,
    // not in the toolkit's pale one.
    void hoveredDay_showsADarkToolTip()
    {
        addOrder(2, QStringLiteral("2021-02-10T12:00:00.000"), QStringLiteral("Logo"));
        tests::ManualClock clock(QDateTime(QDate(2021, 2, 3), QTime(9, 0)));
        CalendarWidget *view = open(clock);
        QTRY_VERIFY(view->isMarked(QDate(2021, 2, 10)));
        auto *grid = view->findChild<CalendarDayGrid *>();
        const QPoint centre = grid->cellRect(QDate(2021, 2, 10)).center();
        QHelpEvent hover(QEvent::ToolTip, centre, grid->mapToGlobal(centre));
        QApplication::sendEvent(grid, &hover);

        QWidget *tip = nullptr;
        QTRY_VERIFY((tip = toolTipLabel()) && tip->isVisible());
        QCOMPARE(static_cast<QLabel *>(tip)->text(), plainToolTip(QStringLiteral("Studio Kwadrat:\nLogo")));
        QCOMPARE(tip->palette().color(tip->backgroundRole()), AppColors::toolTipBackground());
        QCOMPARE(tip->palette().color(tip->foregroundRole()), AppColors::toolTipText());
        // Drawn so: the border, then the dark ground inside it.
        const QImage drawn = tip->grab().toImage();
        QCOMPARE(drawn.pixelColor(0, drawn.height() / 2).rgb(), AppColors::toolTipBorder().rgb());
        QCOMPARE(drawn.pixelColor(2, drawn.height() / 2).rgb(), AppColors::toolTipBackground().rgb());
        QToolTip::hideText();
    }

    // A deadline in the grid's leading days, of the month before, is marked too.
    void neighbouringMonthDaysAreMarked()
    {
        addOrder(1, QStringLiteral("2024-04-29T10:00:00.000"), QStringLiteral("Ulotka"));
        tests::ManualClock clock(QDateTime(QDate(2024, 5, 15), QTime(9, 0)));
        CalendarWidget *view = open(clock);
        QTRY_VERIFY(view->isMarked(QDate(2024, 4, 29)));
        QCOMPARE(view->weeks().first().first(), QDate(2024, 4, 29));
    }

    // One second after each local midnight the calendar reads its deadlines again and goes back to the current
    // month, also after the 23-hour and the 25-hour days: the wait is measured on the calendar each time.
    void refreshAtEachMidnight_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QList<int>>("dayHours");
        QTest::newRow("spring change") << QDateTime(QDate(2024, 3, 29), QTime(22, 0)) << QList<int>{24, 23, 24};
        QTest::newRow("autumn change") << QDateTime(QDate(2024, 10, 25), QTime(22, 0)) << QList<int>{24, 25, 24};
    }
    void refreshAtEachMidnight()
    {
        QFETCH(QDateTime, start);
        QFETCH(QList<int>, dayHours);
        tests::TickingClock clock(start, *m_timers);
        CalendarWidget *view = open(clock);

        // Two hours and a second to the first midnight, then the length of each day.
        QList<std::chrono::milliseconds> waits{2h + 1s};
        for (int hours : dayHours)
            waits << std::chrono::hours(hours);
        QDate day = start.date();
        for (const std::chrono::milliseconds wait : waits) {
            day = day.addDays(1);
            view->nextMonth();
            view->nextMonth();
            const QDate away = view->displayedDate();
            m_timers->advance(wait - 1ms);
            QCOMPARE(view->displayedDate(), away);
            m_timers->advance(1ms);
            QCOMPARE(clock.now(), day.startOfDay().addSecs(1));
            QCOMPARE(view->displayedDate(), day);
            QCOMPARE(view->today(), day);
        }
        QCOMPARE(m_timers->activeTimers(), 1);
    }
};

QUORVEL_TEST_MAIN(TestCalendarWidget)
#include "tst_calendar_widget.moc"
