#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

class QLabel;
class QScrollArea;
class QToolButton;

namespace quorvel::app {

class AnimatedRadialChart;
class AnonymousCover;
class AppContext;
class DatabaseHelper;
class RevenueChart;
class StatisticCard;
class StatisticsPanelTile;
class StatisticsWidgetState;

// The statistics dashboard, the main screen's first view: revenue against the monthly goal, the order count, the
// average order value, a client figure, the panel tile (deadlines, late and unsettled orders) and the revenue curve
// with the button of the statistics archive, each figure over a period of its own that a tap on its label steps. A
// new instance is a fresh start that loads its figures again. In anonymous mode a blur covers the figures.
class StatisticsWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kInset = 5;
    static constexpr int kSpacing = 8;
    static constexpr int kArchiveIconSize = 18;
    // The gauge's centre lies this far below the revenue card's.
    static constexpr int kGaugeDrop = 8;

    StatisticsWidget(QString key, AppContext &context, DatabaseHelper &database, QWidget *parent = nullptr);
    ~StatisticsWidget() override;
    const QString &key() const { return m_key; }

    StatisticsWidgetState &state() const { return *m_state; }
    StatisticCard *revenueCard() const { return m_revenue; }
    StatisticCard *orderCountCard() const { return m_orderCount; }
    StatisticCard *averageCard() const { return m_average; }
    StatisticCard *clientCard() const { return m_client; }
    StatisticsPanelTile *panelTile() const { return m_panelTile; }
    QWidget *chartTile() const { return m_chartTile; }
    RevenueChart *revenueChart() const { return m_chart; }
    // The goal gauge, while the revenue card shows the percentage.
    AnimatedRadialChart *goalGauge() const;
    QToolButton *archiveButton() const { return m_archiveButton; }
    AnonymousCover &anonymousCover() const { return *m_cover; }

    // Where the tiles go in a grid of four columns `width` wide: each spans two columns and goes where its top can be
    // highest, the leftmost place winning a tie; heights are in column widths.
    static QList<QRect> staggeredTiles(int width, const QList<double> &heights, int spacing = kSpacing);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildChartTile();
    void refresh();
    void refreshRevenueCard();
    void refreshChart();
    void refreshClientCard();
    void refreshAnonymous(bool animate);
    void layoutTiles();
    // Shows the statistics archive in a dialog over the main screen.
    void openStatisticsArchive();

    QString m_key;
    AppContext &m_context;
    DatabaseHelper &m_database;
    StatisticsWidgetState *m_state;
    QScrollArea *m_scroll;
    QWidget *m_grid;
    StatisticCard *m_revenue;
    StatisticCard *m_orderCount;
    StatisticCard *m_average;
    StatisticCard *m_client;
    StatisticsPanelTile *m_panelTile;
    QWidget *m_chartTile = nullptr;
    RevenueChart *m_chart = nullptr;
    QToolButton *m_archiveButton = nullptr;
    AnonymousCover *m_cover;
};

} // namespace quorvel::app
