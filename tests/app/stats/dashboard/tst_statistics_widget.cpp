#include "app/data/db/database_helper.h"
#include "app/data/db/preference_keys.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_cover.h"
#include "app/orders/deadlines/calendar_widget.h"
#include "app/orders/deadlines/deadlines_widget.h"
#include "app/orders/order_navigation_notifier.h"
#include "app/shell/app_context.h"
#include "app/shell/bottom_sheet_notifier.h"
#include "app/stats/charts/animated_radial_chart.h"
#include "app/stats/charts/radial_chart_painter.h"
#include "app/stats/charts/revenue_chart.h"
#include "app/stats/dashboard/animated_value.h"
#include "app/stats/dashboard/dots_indicator.h"
#include "app/stats/dashboard/fitted_value.h"
#include "app/stats/dashboard/rating_corner.h"
#include "app/stats/dashboard/statistic_card.h"
#include "app/stats/dashboard/statistics_panel_rules.h"
#include "app/stats/dashboard/statistics_panel_tile.h"
#include "app/stats/dashboard/statistics_widget.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/elided_text_tips.h"
#include "engine/prefs/preferences.h"
#include "engine/widgets/font_loader.h"
#include "tests/support/drawn_contrast.h"
#include "tests/support/fresh_database.h"
#include "tests/support/manual_clock.h"
#include "tests/support/test_environment.h"
#include "tests/support/widget_fixtures.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QtMath>

using namespace quorvel;
using namespace quorvel::app;

namespace {

namespace rules = statistics_panel_rules;

QString shownValue(StatisticCard *card)
{
    auto *value = qobject_cast<FittedValue *>(card->value()->view());
    return value ? value->text() : QString();
}

void tap(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(2, 2));
}

} // namespace

// The statistics panel on a register, at a fixed moment: its cards, their periods and modes, the panel tile and
// pictures for the eye.
class TestStatisticsWidget : public QObject {
    Q_OBJECT
    tests::FreshDatabase m_database;
    tests::ManualClock m_clock{QDateTime(QDate(2026, 3, 10), QTime(13, 0))};
    std::unique_ptr<AppContext> m_context;
    std::unique_ptr<QWidget> m_window;

    StatisticsWidget *open()
    {
        auto *view = new StatisticsWidget(QStringLiteral("StatisticsReload-0"), *m_context, DatabaseHelper::instance(),
                                          tests::programRoot(m_window.get()));
        view->setGeometry(m_window->rect());
        view->show();
        if (!QTest::qWaitFor([view] { return view->state().isLoaded(); }, 5000))
            qWarning("the panel did not load");
        return view;
    }

    // The program's window, on the dark screen, for the primary colour now.
    void makeWindow()
    {
        m_window = tests::programWindow({428, 560});
        QPalette dark = m_window->palette();
        dark.setColor(QPalette::Window, AppColors::screenBackground());
        m_window->setPalette(dark);
        m_window->setAutoFillBackground(true);
    }

private slots:
    void initTestCase()
    {
        engine::FontLoader::loadBundledFonts();
        AppFonts::applyAsDefault();
    }
    void init()
    {
        m_clock.m_now = QDateTime(QDate(2026, 3, 10), QTime(13, 0));
        engine::Clock::setInstance(&m_clock);
        m_database.open(QStringLiteral("statistics"));
        engine::Preferences::instance().clear();
        S::load(QStringLiteral("en"));
        m_context = std::make_unique<AppContext>(DatabaseHelper::instance());
        makeWindow();
    }
    void cleanup()
    {
        m_window.reset();
        m_context.reset();
        engine::Clock::setInstance(nullptr);
        S::load(QStringLiteral("en"));
    }

    // A fresh panel: "This Month" under every card; the order count's label steps To Date, This Week, This Month,
    // each step loading again.
    void periods_showAndStep()
    {
        StatisticsWidget *view = open();
        for (StatisticCard *card :
             {view->revenueCard(), view->orderCountCard(), view->averageCard(), view->clientCard()})
            QCOMPARE(card->periodLabel()->text(), QStringLiteral("This Month"));
        for (const QString &period :
             {QStringLiteral("To Date"), QStringLiteral("This Week"), QStringLiteral("This Month")}) {
            const int loads = view->state().loadsStarted();
            tap(view->orderCountCard()->periodLabel());
            QTRY_COMPARE(view->orderCountCard()->periodLabel()->text(), period);
            QCOMPARE(view->state().loadsStarted(), loads + 1);
        }
    }

    // A goal of 1000 and 1234.5 earned this month: 123 % in percent mode, 1235 in amount mode, without a load.
    void revenue_percentAndAmount()
    {
        m_database.file().exec(QStringLiteral(
            "INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Studio', 1000); "
            "INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'); "
            "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, total_cost, ocena_zlecenia) VALUES "
            "(1, 1, '2026-03-02T10:00:00.000', 1234.5, 4)"));
        StatisticsWidget *view = open();
        // The percentage as the goal gauge, its centre a little below the card's.
        QVERIFY(view->goalGauge());
        QCOMPARE(view->goalGauge()->value(), 123.0);
        const QPoint centre = view->revenueCard()->rect().center() + QPoint(0, StatisticsWidget::kGaugeDrop);
        QVERIFY((view->goalGauge()->geometry().center() - centre).manhattanLength() <= 1);
        QCOMPARE(view->revenueCard()->titleLabel()->text(), QStringLiteral("Goal Progress"));
        const int loads = view->state().loadsStarted();
        tap(view->revenueCard()->titleLabel());
        QVERIFY(!view->goalGauge());
        QCOMPARE(shownValue(view->revenueCard()), QStringLiteral("1235"));
        QCOMPARE(view->revenueCard()->titleLabel()->text(), QStringLiteral("Revenue Amount"));
        QCOMPARE(static_cast<DotsIndicator *>(view->revenueCard()->topRight())->active(), 1);
        QCOMPARE(view->state().loadsStarted(), loads);
        // Back to the percentage: a new gauge.
        tap(static_cast<DotsIndicator *>(view->revenueCard()->topRight()));
        QVERIFY(view->goalGauge());
        // The curve of this month up to the 10th, against as many days of February, which had no order.
        QCOMPARE(view->revenueChart()->currentLine().size(), 1);
        // The client card names the client with its stars.
        QCOMPARE(shownValue(view->clientCard()), QStringLiteral("Atelier Nowak"));
        auto *stars = qobject_cast<RatingCorner *>(view->clientCard()->bottomRight());
        QVERIFY(stars);
        QTRY_COMPARE(stars->rating(), std::optional(4.0));
    }

    // The client card keeps a long or strange client name inside the card: shrunk to the smallest size and then cut
    // with "…" (whole in the tool tip), and an override in the name turns only the name.
    // The goal gauge's arc, from the primary colour to its darker tone, stands out from the panel at 3 to 1 all
    // along, in a light, the default and a dark primary colour.
    void goalGauge_arcStandsOutFromThePanel_data()
    {
        tests::addPrimaryRows();
    }
    void goalGauge_arcStandsOutFromThePanel()
    {
        QFETCH(QRgb, primary);
        const tests::ScopedPrimaryColor colour(primary);
        makeWindow();
        m_database.file().exec(
            QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Studio', 1000); "
                           "INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier'); "
                           "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, total_cost) VALUES "
                           "(1, 1, '2026-03-02T10:00:00.000', 1000)"));
        StatisticsWidget *view = open();
        AnimatedRadialChart *gauge = view->goalGauge();
        QVERIFY(gauge);
        const QRect ring = gauge->gaugeRect().translated(gauge->mapTo(m_window.get(), QPoint()));
        const QPointF centre = QRectF(ring).center();
        const double radius = ring.width() / 2.0;
        // Along the middle of the stroke, from its start at the lower left round to its end at the lower right.
        const auto weakest = [&] {
            const QImage shot = m_window->grab().toImage();
            const QColor ground = shot.pixelColor(ring.topLeft() + QPoint(2, 2));
            double least = 21.0;
            for (int step = 2; step <= 268; step += 6) {
                const double angle = qDegreesToRadians(135.0 + step);
                const QPointF at = centre + QPointF(std::cos(angle), std::sin(angle)) * radius;
                least = std::min(least, AppColors::contrastRatio(shot.pixelColor(at.toPoint()), ground));
            }
            return least;
        };
        QTRY_VERIFY2(weakest() >= AppColors::kMarkContrast, qPrintable(QString::number(weakest())));
        QVERIFY(
            tests::savePngIfAsked(m_window.get(), QStringLiteral("goal_gauge_%1.png").arg(QTest::currentDataTag())));
    }

    void clientCard_keepsALongOrStrangeNameInside_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<bool>("cut");
        QTest::newRow("300 characters") << QString(300, u'n') << true;
        QTest::newRow("10 kB") << QStringLiteral("Studio Nord ").repeated(850).trimmed() << true;
        QTest::newRow("an override") << QStringLiteral("Evil\u202Efdp.exe") << false;
        QTest::newRow("an override, then a name") << QStringLiteral("App4 \u202Eevil") << false;
        QTest::newRow("300 characters with overrides")
            << QStringLiteral("App4 \u202Eevil ").repeated(28).trimmed() << true;
    }
    void clientCard_keepsALongOrStrangeNameInside()
    {
        QFETCH(QString, client);
        QFETCH(bool, cut);
        m_database.file().exec(
            QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, '%1'); "
                           "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, total_cost) VALUES "
                           "(1, 1, '2026-03-02T10:00:00.000', 100)")
                .arg(client));
        StatisticsWidget *view = open();
        QTRY_COMPARE(shownValue(view->clientCard()), client);
        auto *value = qobject_cast<FittedValue *>(view->clientCard()->value()->view());
        QVERIFY(value);
        QTRY_VERIFY(value->isVisible() && value->width() > 0);
        QVERIFY(view->clientCard()->mapTo(m_window.get(), QPoint(view->clientCard()->width() - 1, 0)).x() <
                m_window->width());
        QVERIFY(value->mapTo(m_window.get(), QPoint(value->width() - 1, 0)).x() < m_window->width());
        value->grab();
        const auto *tips = value->findChild<ElidedTextTips *>();
        QVERIFY(tips);
        const ElidedTextTips::Place *place = tips->placeOf(client);
        QVERIFY(place);
        QCOMPARE(place->cut, cut);
        const QString shown = place->shownLines.value(0);
        QCOMPARE(shown.endsWith(QChar(0x2026)), cut);
        QVERIFY2(tests::readsAsItsFolder(shown), qPrintable(shown));
        if (!cut)
            QCOMPARE(shown, tests::withoutDirectionControls(client));
        QVERIFY(tests::savePngIfAsked(
            m_window.get(),
            QStringLiteral("statistics_client_card_%1.png")
                .arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_').replace(u',', u'_')),
            1500));
    }

    // A goal of 0 (what the set-up stores when the user gives none) or below is no goal: with 1500 earned this
    // month and the badges on, the gauge shows 0 % with no arc and no badge, and coming back to this month from the
    // previous one plays no achievement.
    void revenue_withoutAGoal_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::newRow("goal 0") << "0";
        QTest::newRow("goal below 0") << "-500";
    }
    void revenue_withoutAGoal()
    {
        QFETCH(QString, goal);
        m_database.file().exec(
            QStringLiteral("INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Studio', %1); "
                           "DELETE FROM settings WHERE key = 'show_badges'; "
                           "INSERT INTO settings (key, value) VALUES ('show_badges', 'true'); "
                           "INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'); "
                           "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, total_cost) VALUES "
                           "(1, 1, '2026-03-02T10:00:00.000', 1500)")
                .arg(goal));
        StatisticsWidget *view = open();
        QTRY_VERIFY(view->state().showsBadges());
        AnimatedRadialChart *gauge = view->goalGauge();
        QVERIFY(gauge);
        QTRY_VERIFY(gauge->badges());
        QCOMPARE(gauge->value(), 0.0);
        QCOMPARE(RadialChartPainter::centerText(gauge->value()), QStringLiteral("0%"));
        QCOMPARE(rules::revenueValueText(view->state().figures(), rules::RevenueMode::percent), QStringLiteral("0%"));

        QSignalSpy loads(&view->state(), &StatisticsWidgetState::figuresChanged);
        for (const QString &period : {QStringLiteral("Previous Month"), QStringLiteral("This Month")}) {
            tap(view->revenueCard()->periodLabel());
            QTRY_COMPARE(loads.size(), period == QStringLiteral("This Month") ? 2 : 1);
            QCOMPARE(view->revenueCard()->periodLabel()->text(), period);
        }
        QCOMPARE(view->goalGauge(), gauge);
        QCOMPARE(gauge->value(), 0.0);
        QVERIFY(!gauge->isShowingAchievement());
        // The arc and the badges stay away once the gauge has filled.
        QTRY_COMPARE(gauge->currentPainter().fillProgress(), 1.0);
        QCOMPARE(gauge->currentPainter().value(), 0.0);
        QCOMPARE(gauge->currentPainter().achievementValue(), 0.0);
        // In amount mode the revenue shows as it is.
        tap(view->revenueCard()->titleLabel());
        QCOMPARE(shownValue(view->revenueCard()), QStringLiteral("1500"));
    }

    // The start bench's mark: the context hears once that the figures were drawn, after they were read and shown
    // (never at the empty frame before them), and not again at a reload or for a panel built again.
    void figuresDrawn_comesOnceAfterTheFiguresArePainted()
    {
        m_database.file().exec(QStringLiteral(
            "INSERT INTO klient (id, nazwa, is_hidden) VALUES (1, 'Atelier', 0);"
            "INSERT INTO zlecenie (klient_id, data_zlecenia, total_cost) VALUES (1, '2026-03-02T10:00:00.000', 80)"));
        QStringList seen;
        StatisticsWidget *view = nullptr;
        connect(m_context.get(), &AppContext::figuresDrawn, this, [&] {
            seen.append(view && view->state().isLoaded() && view->orderCountCard()->isVisible()
                            ? shownValue(view->orderCountCard())
                            : QStringLiteral("not shown"));
        });
        view = open();
        QTRY_COMPARE(seen, QStringList{QStringLiteral("1")});
        tap(view->orderCountCard()->periodLabel());
        QTRY_COMPARE(view->orderCountCard()->periodLabel()->text(), QStringLiteral("To Date"));
        delete view;
        view = open();
        view->grab();
        QCoreApplication::processEvents();
        QCOMPARE(seen, QStringList{QStringLiteral("1")});
    }

    // No orders: "N/A" on the client card and no stars; the three client modes in turn.
    void noOrders_clientCardSaysNA()
    {
        StatisticsWidget *view = open();
        QCOMPARE(shownValue(view->clientCard()), QStringLiteral("N/A"));
        QVERIFY(!view->clientCard()->bottomRight());
        QCOMPARE(shownValue(view->orderCountCard()), QStringLiteral("0"));
        const QStringList titles{"Most Profitable Client", "New clients", "Most Frequent Client"};
        for (const QString &title : titles) {
            tap(view->clientCard()->titleLabel());
            QTRY_COMPARE(view->clientCard()->titleLabel()->text(), title);
        }
    }

    // The tile's label steps calendar, list, late orders, unsettled orders and back, storing each.
    void panelTile_stepsItsViews()
    {
        StatisticsWidget *view = open();
        StatisticsPanelTile *tile = view->panelTile();
        QVERIFY(qobject_cast<CalendarWidget *>(tile->view()));
        QCOMPARE(tile->dots()->active(), 0);
        const QList<std::pair<QString, int>> steps{
            {"Deadlines", 1}, {"Sent after the deadline", 2}, {"Unsettled", 3}, {"Calendar", 0}};
        for (const auto &[label, mode] : steps) {
            tap(tile->label());
            QCOMPARE(tile->label()->text(), label);
            QCOMPARE(engine::Preferences::instance().getInt(preference_keys::kCalendarViewMode), std::optional(mode));
            QCOMPARE(tile->dots()->active(), mode);
            if (mode == 1)
                QVERIFY(qobject_cast<DeadlinesWidget *>(tile->view()));
            if (mode == 2) {
                QCOMPARE(tile->footer()->text(), QStringLiteral("This Week"));
                QVERIFY(tile->findChild<QLabel *>(QStringLiteral("lateOrdersMotivation")));
            }
        }
    }

    // The tiles span the viewport's width after every way it gets one: figures that arrive before the panel has its
    // size, the page hidden and shown again, and resizes.
    void tiles_followTheirViewport()
    {
        auto *view = new StatisticsWidget(QStringLiteral("StatisticsReload-0"), *m_context, DatabaseHelper::instance(),
                                          tests::programRoot(m_window.get()));
        view->setGeometry(m_window->rect());
        QVERIFY(QTest::qWaitFor([view] { return view->state().isLoaded(); }, 5000));
        const QWidget *viewport = view->findChild<QScrollArea *>(QStringLiteral("statisticsScroll"))->viewport();
        const auto spansTheViewport = [view, viewport] {
            const QWidget *grid = view->findChild<QWidget *>(QStringLiteral("statisticsGrid"));
            return viewport->width() > 200 && grid->width() == viewport->width() &&
                   qAbs(view->revenueCard()->width() - viewport->width() / 2) <= StatisticsWidget::kSpacing &&
                   qAbs(view->chartTile()->width() - viewport->width() / 2) <= StatisticsWidget::kSpacing;
        };
        view->show();
        QTRY_VERIFY(spansTheViewport());
        for (int i = 0; i < 20; ++i) {
            view->hide();
            view->setGeometry(QRect(0, 0, i % 2 ? 300 : m_window->width(), m_window->height()));
            view->show();
            QTRY_VERIFY2(spansTheViewport(), qPrintable(QString::number(i)));
        }
        view->resize(380, 500);
        QTRY_VERIFY(spansTheViewport());
    }

    // Pictures for the eye: the panel empty and with figures, each tile mode, anonymous, English and Polish.
    // A month with few orders still has its curve: a single day with orders is drawn rising from nothing the day
    // before, as is the 1st of the month against the previous one. Measured on the chart as painted: the columns of
    // its plot in which the primary colour's line shows.
    void revenueCurve_withFewOrders_isDrawn_data()
    {
        QTest::addColumn<QString>("orders");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("points");
        const QDateTime tenth(QDate(2026, 3, 10), QTime(13, 0));
        QTest::newRow("one order") << QStringLiteral("(1, 1, '2026-03-04T10:00:00.000', 280)") << tenth << 1;
        QTest::newRow("two orders on one day")
            << QStringLiteral("(1, 1, '2026-03-04T10:00:00.000', 120), (1, 2, '2026-03-04T15:00:00.000', 160)") << tenth
            << 1;
        QTest::newRow("two orders on two days")
            << QStringLiteral("(1, 1, '2026-03-02T10:00:00.000', 120), (1, 2, '2026-03-06T15:00:00.000', 160)") << tenth
            << 2;
        QTest::newRow("1st of the month, a previous month")
            << QStringLiteral("(1, 1, '2026-03-01T09:00:00.000', 120), (1, 2, '2026-03-01T11:00:00.000', 160), "
                              "(1, 3, '2026-02-01T10:00:00.000', 90)")
            << QDateTime(QDate(2026, 3, 1), QTime(13, 0)) << 1;
    }
    void revenueCurve_withFewOrders_isDrawn()
    {
        QFETCH(QString, orders);
        QFETCH(QDateTime, now);
        QFETCH(int, points);
        m_clock.m_now = now;
        m_database.file().exec(QStringLiteral("INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'); "
                                              "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, "
                                              "total_cost) VALUES %1")
                                   .arg(orders));
        StatisticsWidget *view = open();
        RevenueChart *chart = view->revenueChart();
        QVERIFY(chart);
        QCOMPARE(chart->currentLine().size(), points);
        QCOMPARE(chart->currentLine().last().y, 280.0);
        QTRY_VERIFY_WITH_TIMEOUT(!chart->isAnimating(), 3000);

        const QImage picture = chart->grab().toImage();
        QVERIFY(tests::savePngIfAsked(
            chart, QStringLiteral("revenue_curve_%1.png")
                       .arg(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')))));
        const QColor primary = AppColors::primary();
        const auto isLine = [&](QColor pixel) {
            return qAbs(pixel.red() - primary.red()) < 24 && qAbs(pixel.green() - primary.green()) < 24 &&
                   qAbs(pixel.blue() - primary.blue()) < 24;
        };
        const QRect plot =
            chart->plotRect().toAlignedRect().intersected(QRect(QPoint(), picture.size() / picture.devicePixelRatio()));
        const qreal ratio = picture.devicePixelRatio();
        int drawnColumns = 0;
        for (int x = plot.left(); x <= plot.right(); ++x) {
            for (int y = plot.top(); y <= plot.bottom(); ++y) {
                if (isLine(picture.pixelColor(QPoint(qRound(x * ratio), qRound(y * ratio))))) {
                    ++drawnColumns;
                    break;
                }
            }
        }
        // The line runs across the plot from its left edge to its right edge.
        QVERIFY2(drawnColumns > plot.width() * 9 / 10,
                 qPrintable(QStringLiteral("%1 of %2 columns").arg(drawnColumns).arg(plot.width())));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("pl") << "pl";
    }
    void pictures()
    {
        if (qEnvironmentVariableIsEmpty("QUORVEL_PNG_DIR"))
            QSKIP("QUORVEL_PNG_DIR names no folder for the pictures");
        QFETCH(QString, language);
        S::load(language);
        const auto save = [&](const QString &name) {
            QTest::qWait(900); // the values have faded in
            QVERIFY(m_window->grab().save(QDir(qEnvironmentVariable("QUORVEL_PNG_DIR")).filePath(name.arg(language))));
        };
        StatisticsWidget *view = open();
        save(QStringLiteral("statistics_empty_%1.png"));
        delete view;

        m_database.file().exec(QStringLiteral(
            "INSERT INTO user (company_name, monthly_revenue_goal) VALUES ('Studio', 5000); "
            "INSERT INTO klient (id, nazwa) VALUES (1, 'Atelier Nowak'), (2, 'Studio Kwadrat'); "
            "INSERT INTO zlecenie (klient_id, numer_zlecenia, data_zlecenia, total_cost, ocena_zlecenia, deadline) "
            "VALUES (1, 1, '2026-03-02T10:00:00.000', 1200, 5, '2026-03-24T10:00:00.000'), "
            "(1, 2, '2026-03-05T10:00:00.000', 800, 4, NULL), (2, 1, '2026-03-09T10:00:00.000', 450, 3, NULL), "
            "(2, 2, '2026-02-11T10:00:00.000', 900, 4, NULL)"));
        view = open();
        save(QStringLiteral("statistics_calendar_%1.png"));
        for (const QString &name :
             {QStringLiteral("statistics_deadlines_%1.png"), QStringLiteral("statistics_late_%1.png"),
              QStringLiteral("statistics_unsettled_%1.png")}) {
            tap(view->panelTile()->label());
            save(name);
        }
        tap(view->revenueCard()->titleLabel());
        tap(view->clientCard()->titleLabel());
        save(QStringLiteral("statistics_amount_profitable_%1.png"));
        view->anonymousCover().eye()->click();
        save(QStringLiteral("statistics_anonymous_%1.png"));
        view->anonymousCover().eye()->click();
    }
};

QUORVEL_TEST_MAIN(TestStatisticsWidget)
#include "tst_statistics_widget.moc"
