#pragma once

#include "app/stats/charts/revenue_chart_rules.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QVariantAnimation;

namespace quorvel::app {

// The statistics panel's revenue curve: this month's running revenue (in the primary colour) over the previous
// month's (grey), as smooth lines above soft gradient areas, without axes or grid, in a plot of width 2.4 times its
// height inside 16 pixels of padding. The first lines grow from left to right over 550 ms; later lines take the
// place of the shown ones over 150 ms. Hovering within 10 pixels (across) of a point marks the nearest point of
// each line and shows their amounts. It draws only when an animation moves, the data or colour change or the marked
// points change, and runs no timer once still.
class RevenueChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr double kAspectRatio = 2.4;
    static constexpr int kRevealMs = 550;
    static constexpr int kSwitchMs = 150;
    static constexpr double kTouchDistance = 10.0;

    explicit RevenueChart(QWidget *parent = nullptr);

    // The lines as revenue_chart_rules::revenueSeries gives them.
    void setSeries(const revenue_chart_rules::ChartPoints &current, const revenue_chart_rules::ChartPoints &previous);
    void setPrimaryColor(const QColor &color);

    // The lines given last (the previous month's empty outside the comparison).
    const revenue_chart_rules::ChartPoints &currentLine() const { return m_given[Current]; }
    const revenue_chart_rules::ChartPoints &previousLine() const { return m_given[Previous]; }
    // The lines as drawn when still (revenue_chart_rules::drawnLine of the lines given).
    const revenue_chart_rules::ChartPoints &drawnCurrentLine() const { return m_lines[Current]; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    // The plot's area inside the padding.
    QRectF plotRect() const;
    // Where a point of the lines as shown now lies in the widget.
    QPointF pixelOf(const revenue_chart_rules::ChartPoint &point) const;
    // The points marked by the pointer, the previous month's first.
    revenue_chart_rules::ChartPoints markedPoints() const;
    bool isAnimating() const;

    // A marked point's amount as the tool tip shows it: y cut to a whole number, nothing when it is not finite.
    static QString toolTipText(double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Mark {
        int line;
        qsizetype index;
        friend bool operator==(const Mark &, const Mark &) = default;
    };
    enum Line { Previous = 0, Current = 1 };

    // The lines and ranges of this frame: between the old and new ones during a switch, trimmed during the reveal.
    revenue_chart_rules::ChartPoints shownLine(int line) const;
    revenue_chart_rules::ChartRanges shownRanges() const;
    void markNear(QPointF position);
    void drawLine(QPainter &painter, const revenue_chart_rules::ChartPoints &points, const QColor &lineColor,
                  const QColor &areaTop, const QColor &areaBottom) const;
    void drawMarks(QPainter &painter) const;

    revenue_chart_rules::ChartPoints m_given[2];
    revenue_chart_rules::ChartPoints m_lines[2]; // as drawn
    revenue_chart_rules::ChartPoints m_fromLines[2];
    revenue_chart_rules::ChartRanges m_ranges;
    revenue_chart_rules::ChartRanges m_fromRanges;
    bool m_hasSeries = false;
    double m_reveal = 0.0;
    double m_switch = 1.0;
    QVariantAnimation *m_revealAnimation;
    QVariantAnimation *m_switchAnimation;
    QColor m_primary;
    QList<Mark> m_marks;
};

} // namespace quorvel::app
