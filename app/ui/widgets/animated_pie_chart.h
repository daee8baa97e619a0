#pragma once

#include <QVariantAnimation>
#include <QWidget>

namespace quorvel::app {

// A 22 by 22 progress pie (PieChartPainter) whose value glides to each new value over one second: from 0 when it is
// first given one, then from wherever it stands. It repaints only when the value drawn changes.
class AnimatedPieChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 22;
    static constexpr int kAnimationMs = 1000;

    explicit AnimatedPieChart(QWidget *parent = nullptr);

    // The value to reach, 0 to 1; the same value again changes nothing.
    void setProgress(double progress);
    double progress() const { return m_target; }
    // The value drawn now.
    double shownProgress() const { return m_shown; }

    QSize sizeHint() const override { return {kSize, kSize}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation m_animation;
    double m_target = 0.0;
    double m_shown = 0.0;
};

} // namespace quorvel::app
