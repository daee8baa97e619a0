#include "app/stats/dashboard/statistics_widget.h"

#include "app/data/db/database_helper.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"
#include "app/orders/command_center/anonymous_cover.h"
#include "app/orders/command_center/command_center_style.h"
#include "app/shell/app_context.h"
#include "app/stats/archive/statistics_archive_dialog.h"
#include "app/stats/charts/animated_radial_chart.h"
#include "app/stats/charts/revenue_chart.h"
#include "app/stats/charts/revenue_chart_rules.h"
#include "app/stats/dashboard/animated_value.h"
#include "app/stats/dashboard/dots_indicator.h"
#include "app/stats/dashboard/fitted_value.h"
#include "app/stats/dashboard/rating_corner.h"
#include "app/stats/dashboard/statistic_card.h"
#include "app/stats/dashboard/statistics_panel_tile.h"
#include "app/stats/dashboard/statistics_widget_state.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>

namespace quorvel::app {

namespace rules = statistics_panel_rules;
namespace keys = statistics_keys;

namespace {

// The tiles in their order and their heights in column widths: the revenue card, the order count, the average
// order value, the client card, the panel tile and the revenue curve.
const QList<double> kTileHeights{2.2, 1, 1, 1, 2.3, 1.5};
constexpr int kLargestValue = 28;
constexpr int kSmallestValue = 12;

FittedValue *valueText(const QString &text)
{
    return new FittedValue(text, kLargestValue, kSmallestValue);
}

} // namespace

StatisticsWidget::StatisticsWidget(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent)
    : QWidget(parent), m_key(std::move(key)), m_context(context), m_database(database),
      m_state(new StatisticsWidgetState(StatisticsWidgetState::sourcesOf(database), engine::Preferences::instance(),
                                        &context.bottomSheet(), &context.orderNavigation(), this))
{
    setObjectName(QStringLiteral("StatisticsWrapper"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kInset, kInset, kInset, kInset);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("statisticsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // The tiles follow the viewport's width whenever it changes: a page shown again gets its size only after the
    // panel's own resize, so the panel's size alone would leave the tiles at the old width.
    m_scroll->viewport()->installEventFilter(this);
    column->addWidget(m_scroll);

    m_grid = new QWidget;
    m_grid->setObjectName(QStringLiteral("statisticsGrid"));
    m_revenue = new StatisticCard(keys::kRevenuePercent, m_grid);
    m_orderCount = new StatisticCard(keys::kNewOrders, m_grid);
    m_average = new StatisticCard(keys::kAverageOrderValue, m_grid);
    m_client = new StatisticCard(keys::kMostFrequentClient, m_grid);
    m_client->setObjectName(QStringLiteral("statisticCard-client"));
    m_panelTile = new StatisticsPanelTile(*m_state, context, database, m_grid);
    m_chartTile = buildChartTile();
    m_scroll->setWidget(m_grid);
    // The scroll area fills its widget's background; the dashboard lets the screen's show through.
    m_grid->setAutoFillBackground(false);
    // Nothing shows until the first load has ended.
    m_grid->hide();
    // Its first paint is that of the figures: the start is then on the screen in full.
    m_revenue->installEventFilter(this);

    const S s = S::current();
    m_orderCount->setTitle(s.stats_order_count(), false);
    m_average->setTitle(s.stats_average_order_value(), false);
    auto *revenueDots = new DotsIndicator(2, 0);
    connect(revenueDots, &DotsIndicator::tapped, m_state, &StatisticsWidgetState::toggleRevenueType);
    m_revenue->setTopRight(revenueDots);
    auto *clientDots = new DotsIndicator(3, 0);
    connect(clientDots, &DotsIndicator::tapped, m_state, &StatisticsWidgetState::toggleMostFrequentClient);
    m_client->setTopRight(clientDots);
    connect(m_revenue, &StatisticCard::titleTapped, m_state, &StatisticsWidgetState::toggleRevenueType);
    connect(m_client, &StatisticCard::titleTapped, m_state, &StatisticsWidgetState::toggleMostFrequentClient);
    for (StatisticCard *card : {m_revenue, m_orderCount, m_average})
        connect(card, &StatisticCard::periodTapped, m_state,
                [this, card] { m_state->onIntervalChanged(card->dataKey()); });
    // The client card's period is that of the figure it shows.
    connect(m_client, &StatisticCard::periodTapped, m_state,
            [this] { m_state->onIntervalChanged(rules::clientCard(S::current(), m_state->clientMode(), {}).dataKey); });

    m_cover = new AnonymousCover(true, this);
    connect(m_cover->eye(), &QToolButton::clicked, m_state, &StatisticsWidgetState::toggleAnonymousMode);

    connect(m_state, &StatisticsWidgetState::figuresChanged, this, &StatisticsWidget::refresh);
    connect(m_state, &StatisticsWidgetState::modesChanged, this, &StatisticsWidget::refresh);
    connect(m_state, &StatisticsWidgetState::anonymousChanged, this, [this] { refreshAnonymous(true); });
    m_state->start();
    refreshAnonymous(false);
    refresh();
}

StatisticsWidget::~StatisticsWidget() = default;

QWidget *StatisticsWidget::buildChartTile()
{
    auto *tile = new CommandCenterPane(m_grid);
    tile->setObjectName(QStringLiteral("chartTile"));
    auto *column = new QVBoxLayout(tile);
    column->setContentsMargins(10, 8, 8, 6);
    column->setSpacing(2);
    const S s = S::current();
    column->addWidget(
        StatisticCard::styleCaption(new PlainLabel(s.stats_revenue_chart(), tile), QStringLiteral("chartTitle")));
    m_chart = new RevenueChart(tile);
    m_chart->setObjectName(QStringLiteral("revenueChart"));
    column->addWidget(m_chart, 1);
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    // On one line, ended with "…" where the language's words are longer than the tile.
    QLabel *curveCaption = StatisticCard::styleCaption(new ClampedLabel(1, tile), QStringLiteral("chartCaption"));
    curveCaption->setText(s.statistics_widget_revenue_curve_caption());
    bottom->addWidget(curveCaption, 1);
    m_archiveButton = new QToolButton(tile);
    m_archiveButton->setObjectName(QStringLiteral("archiveButton"));
    m_archiveButton->setToolTip(s.main_screenstatistics_archive());
    m_archiveButton->setCursor(Qt::PointingHandCursor);
    m_archiveButton->setAutoRaise(true);
    m_archiveButton->setIconSize(QSize(kArchiveIconSize, kArchiveIconSize));
    m_archiveButton->setIcon(
        QIcon(AppIcons::pixmap(AppIcon::Archive, AppColors::mutedTextOnDark(), kArchiveIconSize, devicePixelRatioF())));
    m_archiveButton->setStyleSheet(
        QStringLiteral("QToolButton { border: none; background: transparent; padding: 2px; }"));
    connect(m_archiveButton, &QToolButton::clicked, this, &StatisticsWidget::openStatisticsArchive);
    bottom->addWidget(m_archiveButton);
    column->addLayout(bottom);
    return tile;
}

void StatisticsWidget::refresh()
{
    if (!m_state->isLoaded())
        return;
    m_grid->show();
    const S s = S::current();
    const QVariantMap &figures = m_state->figures();
    for (StatisticCard *card : {m_orderCount, m_average, m_revenue})
        card->setPeriod(rules::translateInterval(s, m_state->period(card->dataKey())));
    const QString count = rules::countText(figures.value(keys::kNewOrders));
    m_orderCount->value()->setView(keys::kNewOrders + QLatin1Char('-') + count, valueText(count));
    const QVariant average = figures.value(keys::kAverageOrderValue);
    m_average->value()->setView(keys::kAverageOrderValue + QLatin1Char('-') + rules::averageKey(average),
                                valueText(rules::averageText(average)));
    refreshRevenueCard();
    refreshClientCard();
    refreshChart();
    m_panelTile->refresh();
    layoutTiles();
}

void StatisticsWidget::refreshRevenueCard()
{
    const S s = S::current();
    const rules::RevenueMode mode = m_state->revenueMode();
    const bool percent = mode == rules::RevenueMode::percent;
    m_revenue->setTitle(percent ? s.stats_revenue_percent() : s.stats_revenue_amount(), true);
    static_cast<DotsIndicator *>(m_revenue->topRight())->setActive(percent ? 0 : 1);
    const QVariantMap &figures = m_state->figures();
    const QString text = rules::revenueValueText(figures, mode);
    m_revenue->value()->setView(keys::kRevenuePercent + QLatin1Char('-') + rules::revenueValueKey(figures, mode),
                                valueText(text));
    if (!percent) {
        // Leaving the percentage lets the gauge go; coming back makes a new one, which fills from 0.
        m_revenue->setMiddle(nullptr);
        return;
    }
    const QColor primary = AppColors::primaryMarkOn(AppColors::paneGround());
    // The arc runs from the primary colour to its darker tone: its dark end stands out from the panel too.
    const QColor dark = AppColors::readableVariant(AnimatedRadialChart::darkColorFor(primary), AppColors::paneGround(),
                                                   AppColors::kMarkContrast);
    if (AnimatedRadialChart *gauge = goalGauge()) {
        gauge->setColors(primary, dark);
        gauge->setBadges(m_state->showsBadges());
        gauge->setValue(rules::gaugeValue(text));
        return;
    }
    auto *gauge = new AnimatedRadialChart(rules::gaugeValue(text), primary, dark, m_state->showsBadges());
    gauge->setObjectName(QStringLiteral("goalGauge"));
    m_revenue->setMiddle(gauge, kGaugeDrop);
}

AnimatedRadialChart *StatisticsWidget::goalGauge() const
{
    return qobject_cast<AnimatedRadialChart *>(m_revenue->middle());
}

void StatisticsWidget::refreshChart()
{
    const QVariantMap &figures = m_state->figures();
    const revenue_chart_rules::ChartSeries series =
        revenue_chart_rules::revenueSeries(figures.value(keys::kRevenue), figures.value(rules::kRevenuePreviousMonth),
                                           m_state->period(rules::kRevenueChart), engine::Clock::instance().now());
    m_chart->setPrimaryColor(AppColors::primaryMarkOn(AppColors::paneGround()));
    m_chart->setSeries(series.current, series.previous);
}

void StatisticsWidget::refreshClientCard()
{
    const rules::ClientCard card = rules::clientCard(S::current(), m_state->clientMode(), m_state->figures());
    m_client->setTitle(card.title, true);
    m_client->setPeriod(rules::translateInterval(S::current(), m_state->period(card.dataKey)));
    static_cast<DotsIndicator *>(m_client->topRight())->setActive(m_state->clientMode());
    m_client->value()->setView(card.dataKey + QLatin1Char('-') + card.valueKey, valueText(card.value));
    auto *stars = qobject_cast<RatingCorner *>(m_client->bottomRight());
    if (!card.ratedClient)
        m_client->setBottomRight(nullptr);
    else if (!stars || stars->clientId() != *card.ratedClient)
        m_client->setBottomRight(new RatingCorner(*m_state, *card.ratedClient));
}

void StatisticsWidget::refreshAnonymous(bool animate)
{
    m_cover->showMode(m_state->isAnonymous(), animate);
}

QList<QRect> StatisticsWidget::staggeredTiles(int width, const QList<double> &heights, int spacing)
{
    const double column = (width - 3.0 * spacing) / 4.0;
    std::array<double, 4> tops{0, 0, 0, 0};
    QList<QRect> rects;
    for (const double height : heights) {
        int best = 0;
        for (int start = 1; start < 3; ++start) {
            if (std::max(tops[start], tops[start + 1]) < std::max(tops[best], tops[best + 1]))
                best = start;
        }
        const double top = std::max(tops[best], tops[best + 1]);
        const double tall = height * column + (height - 1) * spacing;
        rects.append(QRectF(best * (column + spacing), top, 2 * column + spacing, tall).toRect());
        tops[best] = tops[best + 1] = top + tall + spacing;
    }
    return rects;
}

void StatisticsWidget::layoutTiles()
{
    if (!m_chartTile)
        return; // still being built
    const int width = m_scroll->viewport()->width();
    const QList<QRect> rects = staggeredTiles(width, kTileHeights);
    const QList<QWidget *> tiles{m_revenue, m_orderCount, m_average, m_client, m_panelTile, m_chartTile};
    int bottom = 0;
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        tiles.at(i)->setGeometry(rects.at(i));
        bottom = std::max(bottom, rects.at(i).bottom() + 1);
    }
    m_grid->resize(width, bottom);
}

void StatisticsWidget::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutTiles();
    m_cover->place(m_scroll->geometry(), kInset + 4);
}

bool StatisticsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        layoutTiles();
    if (watched == m_revenue && event->type() == QEvent::Paint && m_state->isLoaded()) {
        m_revenue->removeEventFilter(this);
        // Told once the frame is on the screen, after this paint's flush.
        QMetaObject::invokeMethod(
            this, [this] { m_context.reportFiguresDrawn(); }, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void StatisticsWidget::openStatisticsArchive()
{
    auto *dialog = new StatisticsArchiveDialog(StatisticsArchiveExport::sourcesOf(m_database.statistics()), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
}

} // namespace quorvel::app
