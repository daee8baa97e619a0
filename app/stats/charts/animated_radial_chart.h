#pragma once

#include "app/stats/charts/radial_chart_painter.h"

#include <QColor>
#include <QWidget>

class QTimer;
class QVariantAnimation;

namespace quorvel::app {

// The goal gauge of the statistics panel (RadialChartPainter draws it). Its arc fills from 0 to the value over
// 1.5 s when it is made and again whenever it is given another value. With badges on, a value that rises past 25,
// 50, 75 or 100 % plays the achievement for 2 s, and its last frame stays 0.5 s more; switching the badges off stops
// it at once. The gauge draws only when its animation moves or a field changes, and runs no timer once still.
//
// The gauge is 110 by 110 pixels (gaugeRect()), but the outer half of its arc, its badges and their effects reach
// beyond that square: the widget leaves kOverflow pixels around it, lets clicks through to what lies below it, and
// is placed by its centre.
class AnimatedRadialChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGaugeSize = 110;
    static constexpr int kOverflow = 36;
    static constexpr int kFillMs = 1500;
    static constexpr int kAchievementMs = 2000;
    static constexpr int kAchievementHoldMs = 500;

    AnimatedRadialChart(double value, QColor progressColor, QColor darkColor, bool badges, QWidget *parent = nullptr);

    void setValue(double value);
    void setBadges(bool badges);
    void setColors(QColor progressColor, QColor darkColor);

    double value() const { return m_value; }
    bool badges() const { return m_badges; }
    bool isShowingAchievement() const { return m_showingAchievement; }
    // The frame as it is drawn now.
    RadialChartPainter currentPainter() const;
    // The gauge's square inside the widget.
    QRect gaugeRect() const { return {kOverflow, kOverflow, kGaugeSize, kGaugeSize}; }

    // Whether a change of value from oldValue to newValue reaches one of the thresholds 25, 50, 75, 100 from below.
    static bool shouldTriggerAchievement(double oldValue, double newValue);
    // The arc's second colour for a progress colour: the same hue and saturation, 70 % of the lightness.
    static QColor darkColorFor(const QColor &progressColor);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restartFill();
    void stopAchievement();
    // Schedules a paint when the frame to draw differs from the last one scheduled.
    void repaintIfChanged();

    double m_value;
    QColor m_progressColor;
    QColor m_darkColor;
    bool m_badges;
    bool m_showingAchievement = false;
    double m_fill = 0.0;
    double m_achievement = 0.0;
    QVariantAnimation *m_fillAnimation;
    QVariantAnimation *m_achievementAnimation;
    QTimer *m_achievementHold;
    RadialChartPainter m_scheduled;
};

} // namespace quorvel::app
