#pragma once

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class QLayoutItem;

namespace quorvel::app {

// The app-usage page's ring: one section per application in its colour, sized by its seconds, 2 pixels apart around
// a hole of 36 pixels and 46 pixels wide, a section of 8 % or more labelled with its share. A new set of sections grows
// in over 150 ms.
//
// The chart takes 150 pixels of the page's height, and the ring (82 pixels from its centre) reaches a little above and
// below that, over the page's spacing: the widget is the ring's height, and the page places it through layoutItem().
class UsageDonutChart : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 150;
    // The section radius: how far the ring runs out from the hole.
    static constexpr int kRadius = 46;
    static constexpr int kHoleRadius = 36;
    static constexpr int kOuterRadius = kHoleRadius + kRadius;
    // How far the ring reaches above and below the chart's place.
    static constexpr int kOverflow = kOuterRadius > kHeight / 2 ? kOuterRadius - kHeight / 2 : 0;
    static constexpr double kLabelledShare = 8.0;

    struct Section {
        double value = 0;
        QColor color;
    };

    explicit UsageDonutChart(QWidget *parent = nullptr);

    void setSections(const QList<Section> &sections);
    // The labels drawn, in section order ("" for a section too small to be labelled).
    QStringList labels() const;
    // The small text at the bottom right.
    void setCaption(const QString &caption);

    QSize sizeHint() const override { return {200, kHeight + 2 * kOverflow}; }

    // The item to add to a layout for the chart: it takes kHeight pixels there and gives the widget kOverflow more
    // above and below. The layout owns it.
    static QLayoutItem *layoutItem(UsageDonutChart *chart);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<Section> m_sections;
    QString m_caption;
    QVariantAnimation m_grow;
    double m_shown = 1.0;
};

} // namespace quorvel::app
