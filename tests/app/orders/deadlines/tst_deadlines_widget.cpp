#include "app/data/db/database_helper.h"
#include "app/l10n/s.h"
#include "app/orders/deadlines/deadline_list_item.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/orders/deadlines/empty_messages_widget.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/manual_timer_source.h"
#include "tests/support/test_environment.h"
#include "tests/support/ticking_clock.h"
#include "tests/support/widget_fixtures.h"

#include <QTest>

using namespace quorvel;
using namespace quorvel::app;
using namespace std::chrono_literals;

namespace {
QDateTime at(int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(2026, 3, day), QTime(hour, minute, second));
}

// The colour a row shows its remaining time in: the days, or the time left of a deadline of today.
QColor shownColor(const DeadlineListItem *row)
{
    return row->daysText().isEmpty() ? row->timeColor() : row->daysColor();
}
} // namespace

class TestDeadlinesWidget : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualTimerSource *m_timers = nullptr;
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    DatabaseHelper &db() { return DatabaseHelper::instance(); }
    DeadlinesWidget *open(engine::Clock &clock)
    {
        auto *view = new DeadlinesWidget(*m_context, db().deadlineQueries(), &clock, m_timers, m_window.get());
        view->setGeometry(m_window->rect().adjusted(10, 10, -10, -10));
        view->show();
        return view;
    }
    void addOrder(int client, int number, const QDateTime &deadline, const QString &description)
    {
        m_database.file().exec(QStringLiteral("INSERT INTO zlecenie (klient_id, numer_zlecenia, deadline, "
                                              "opis_zlecenia) VALUES (%1, %2, '%3', '%4')")
                                   .arg(client)
                                   .arg(number)
                                   .arg(deadline.toString(Qt::ISODateWithMs), description));
    }

private slots:
    void init()
    {
        m_timers = new tests::ManualTimerSource;
        m_database.open(QStringLiteral("deadlineslist"));
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(db());
        m_window = tests::programWindow({400, 320});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'), "
                                              "(2, 'Studio Kwadrat')"));
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        delete m_timers;
        S::load(QStringLiteral("en"));
    }

    // One deadline seen at different times: what its row says, in which colour, and whether it pulses.
    void row_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("deadline");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QColor>("pulse"); // invalid: no pulse
        const QColor green = AppColors::deadlineAhead();
        const QColor red = AppColors::deadlinePassed();
        const QColor white = AppColors::textOnDark();
        const QColor none;
        QTest::newRow("13:00, an hour left") << at(10, 13, 0) << at(10, 14, 0) << QString() << "1h 00min" << white
                                             << AppColors::deadlinePulseApproaching();
        QTest::newRow("13:50, ten minutes left")
            << at(10, 13, 50) << at(10, 14, 0) << QString() << "10 min" << white << AppColors::deadlinePulseImminent();
        QTest::newRow("14:03, three minutes late")
            << at(10, 14, 3) << at(10, 14, 0) << QString() << "-3 min" << red << none;
        QTest::newRow("yesterday") << at(10, 9, 0) << at(9, 18, 0) << "-1 day" << QString() << red << none;
        QTest::newRow("tomorrow, after midnight")
            << at(10, 23, 50) << at(11, 0, 5) << "+1 day" << QString() << green << none;
        QTest::newRow("in three days") << at(10, 9, 0) << at(13, 8, 0) << "+3 days" << QString() << green << none;
        QTest::newRow("two days ago") << at(10, 9, 0) << at(8, 10, 0) << "-2 days" << QString() << red << none;
    }
    void row()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, deadline);
        QFETCH(QString, days);
        QFETCH(QString, time);
        QFETCH(QColor, color);
        QFETCH(QColor, pulse);
        addOrder(1, 4, deadline, QStringLiteral("Ulotka"));
        tests::ManualClock clock(now);
        DeadlinesWidget *view = open(clock);
        QTRY_COMPARE(view->rows().size(), 1);
        const DeadlineListItem *row = view->rows().first();
        QCOMPARE(row->daysText(), days);
        QCOMPARE(row->todayText(), time.isEmpty() ? QString() : QStringLiteral("today"));
        QCOMPARE(row->timeText(), time);
        QCOMPARE(shownColor(row), color);
        QCOMPARE(row->isPulsing(), pulse.isValid());
        if (pulse.isValid())
            QCOMPARE(row->pulseColor(), pulse);
        QVERIFY(!view->emptyMessages());
    }

    // Nearest day first; names and descriptions whole where they fit. Hidden, deleted and finished orders and orders
    // without a deadline are not listed.
    void rowsInOrder()
    {
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa, is_hidden) VALUES (3, 'Ukryty', 1)"));
        addOrder(1, 1, at(14, 10, 0), QStringLiteral("Plakat A2 1234"));
        addOrder(2, 1, at(9, 10, 0), QStringLiteral("Plakat A2 123"));
        addOrder(1, 2, at(10, 18, 0), QStringLiteral("Logo"));
        addOrder(3, 1, at(10, 9, 0), QStringLiteral("Ukryte"));
        m_database.file().exec(QStringLiteral(
            "INSERT INTO zlecenie (klient_id, numer_zlecenia, deadline, opis_zlecenia, is_deleted, is_finish) VALUES "
            "(1, 3, '2026-03-10T09:00:00.000', 'Usunięte', 1, 0), (1, 4, '2026-03-10T09:00:00.000', 'Archiwum', 0, 1), "
            "(1, 5, NULL, 'Bez terminu', 0, 0)"));
        tests::ManualClock clock(at(10, 12, 0));
        DeadlinesWidget *view = open(clock);
        QTRY_COMPARE(view->rows().size(), 3);
        QStringList shown;
        for (const DeadlineListItem *row : view->rows())
            shown << row->clientText() + u'|' + row->descriptionText() + u'|' + row->daysText() + row->timeText();
        QCOMPARE(shown, QStringList() << QStringLiteral("Studio Kwadrat|Plakat A2 123|-1 day")
                                      << QStringLiteral("Atelier Nowak|Logo|6h 00min")
                                      << QStringLiteral("Atelier Nowak|Plakat A2 1234|+4 days"));
    }

    // A description is shown on one line, whole while the row has room for it and cut with "…" only where it has
    // not.
    void description_isCutOnlyWhereItDoesNotFit_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("width");     // of the list
        QTest::addColumn<QString>("shown"); // empty: cut
        QTest::newRow("fits") << "Logo redesign for the bakery" << 380 << "Logo redesign for the bakery";
        QTest::newRow("line breaks as blanks") << "Logo\nredesign" << 380 << "Logo redesign";
        QTest::newRow("a narrow list cuts it") << "Logo redesign for the bakery" << 190 << QString();
        QTest::newRow("an override turns nothing")
            << QStringLiteral("Evil\u202Efdp.exe") << 380 << QStringLiteral("Evilfdp.exe");
        QTest::newRow("300 characters") << QString(300, u'n') << 380 << QString();
        QTest::newRow("10 kB with overrides, cut after its isolate")
            << QStringLiteral("App4 \u202Eevil ").repeated(900) << 380 << QString();
    }
    void description_isCutOnlyWhereItDoesNotFit()
    {
        QFETCH(QString, description);
        QFETCH(int, width);
        QFETCH(QString, shown);
        addOrder(1, 1, at(13, 10, 0), description);
        tests::ManualClock clock(at(10, 12, 0));
        DeadlinesWidget *view = open(clock);
        view->resize(width, view->height());
        QTRY_COMPARE(view->rows().size(), 1);
        const DeadlineListItem *row = view->rows().first();
        QTRY_VERIFY(row->width() <= width && row->width() > width / 2);
        const QString whole = QString(description).replace(u'\n', u' ');
        QCOMPARE(row->descriptionText(), whole);
        const QString drawn = row->shownDescriptionText();
        if (!shown.isEmpty()) {
            QCOMPARE(drawn, shown);
        } else {
            QVERIFY2(drawn.endsWith(QChar(0x2026)) && drawn.size() > 4, qPrintable(drawn));
            QVERIFY2(tests::readsAsItsFolder(drawn), qPrintable(drawn));
            QVERIFY2(tests::withoutDirectionControls(whole).startsWith(drawn.chopped(1)), qPrintable(drawn));
        }
        QVERIFY(view->minimumSizeHint().width() <= width);
        QVERIFY(tests::savePngIfAsked(m_window.get(), QStringLiteral("deadline_row_%1.png")
                                                          .arg(QString::fromLatin1(QTest::currentDataTag()))
                                                          .replace(u' ', u'_')));
    }

    // Every minute the rows count down; a row pulses six seconds at 60, 30, 25 and 20 minutes before its deadline of
    // today and in each of its last 15 minutes, and no more once it has passed.
    void pulsesAsTheDeadlineComesClose()
    {
        addOrder(1, 1, at(10, 14, 0), QStringLiteral("Ulotka"));
        tests::TickingClock clock(at(10, 12, 58), *m_timers);
        DeadlinesWidget *view = open(clock);
        QTRY_COMPARE(view->rows().size(), 1);
        DeadlineListItem *row = view->rows().first();
        QVERIFY(!row->isPulsing());

        // Right after each redraw, 12:59 to 14:03: the time shown, and "g" or "r" for a green or red pulse.
        QMap<QString, QString> seen;
        int green = 0;
        int red = 0;
        std::chrono::milliseconds sinceRedraw = 0ms;
        for (int minute = 0; minute < 65; ++minute) {
            m_timers->advance(60s - sinceRedraw);
            sinceRedraw = 0ms;
            QString state = row->timeText();
            if (row->isPulsing()) {
                const bool imminent = row->pulseColor() == AppColors::deadlinePulseImminent();
                state += imminent ? QStringLiteral(" r") : QStringLiteral(" g");
                ++(imminent ? red : green);
                m_timers->advance(5999ms);
                QVERIFY(row->isPulsing());
                m_timers->advance(1ms);
                QVERIFY(!row->isPulsing());
                QCOMPARE(row->background(), AppColors::deadlineRow());
                sinceRedraw = 6s;
            }
            seen.insert(clock.now().addMSecs(-sinceRedraw.count()).toString(QStringLiteral("HH:mm")), state);
        }
        QCOMPARE(seen.value("12:59"), QStringLiteral("1h 01min"));
        QCOMPARE(seen.value("13:00"), QStringLiteral("1h 00min g"));
        QCOMPARE(seen.value("13:01"), QStringLiteral("59 min"));
        QCOMPARE(seen.value("13:30"), QStringLiteral("30 min g"));
        QCOMPARE(seen.value("13:35"), QStringLiteral("25 min g"));
        QCOMPARE(seen.value("13:40"), QStringLiteral("20 min g"));
        QCOMPARE(seen.value("13:44"), QStringLiteral("16 min"));
        QCOMPARE(seen.value("13:45"), QStringLiteral("15 min r"));
        QCOMPARE(seen.value("13:59"), QStringLiteral("1 min r"));
        QCOMPARE(seen.value("14:00"), QStringLiteral("0 min"));
        QCOMPARE(seen.value("14:03"), QStringLiteral("-3 min"));
        QCOMPARE(row->timeColor(), AppColors::deadlinePassed());
        QCOMPARE(green, 4);
        QCOMPARE(red, 15);
        Q_UNUSED(view);
    }

    // A click on a row opens that order alone on the orders page.
    void tapOpensTheOrder()
    {
        addOrder(2, 7, at(12, 10, 0), QStringLiteral("Logo"));
        tests::ManualClock clock(at(10, 12, 0));
        DeadlinesWidget *view = open(clock);
        QTRY_COMPARE(view->rows().size(), 1);
        QTest::mouseClick(view->rows().first(), Qt::LeftButton, {}, QPoint(40, 20));
        QCOMPARE(m_context->orderNavigation().pendingRequest(),
                 std::optional(OrderNavigationRequest{2, 7, false, false}));
        QCOMPARE(m_context->bottomSheet().requestedIndex(), int(BottomSheetNotifier::kOrders));
        QVERIFY(m_context->bottomSheet().isOpen());
    }

    // With no deadline: a slogan fades in after half a second, and every 20 seconds another one, never the same twice
    // in a row.
    void emptyStateRotates()
    {
        tests::ManualClock clock(at(10, 12, 0));
        DeadlinesWidget *view = open(clock);
        EmptyMessagesWidget *empty = view->emptyMessages();
        QVERIFY(empty);
        QVERIFY(!empty->isTextVisible());
        m_timers->advance(500ms);
        QVERIFY(empty->isTextVisible());
        QTest::qWait(50); // the list's load has come back empty
        QCOMPARE(view->emptyMessages(), empty);
        int shown = empty->messageNumber();
        QCOMPARE(empty->titleText(), EmptyMessagesWidget::titleOf(shown));
        for (int change = 0; change < 40; ++change) {
            m_timers->advance(19499ms); // the next change comes 20 s after the last
            QVERIFY(empty->isTextVisible());
            m_timers->advance(1ms);
            QVERIFY(!empty->isTextVisible());
            QCOMPARE(empty->messageNumber(), shown);
            m_timers->advance(500ms);
            QVERIFY(empty->isTextVisible());
            QVERIFY(empty->messageNumber() != shown);
            QVERIFY(empty->messageNumber() >= 1 && empty->messageNumber() <= 10);
            shown = empty->messageNumber();
            QCOMPARE(empty->titleText(), EmptyMessagesWidget::titleOf(shown));
            QCOMPARE(empty->subtitleText(), EmptyMessagesWidget::subtitleOf(shown));
        }
    }
};

QUORVEL_TEST_MAIN(TestDeadlinesWidget)
#include "tst_deadlines_widget.moc"
