#pragma once

#include "app/stats/advanced/advanced_stats_rules.h"

#include <QColor>
#include <QList>
#include <QVariantAnimation>
#include <QWidget>

class QLayoutItem;

namespace quorvel::app {

// The app-usage page's ring: one section per application in its colour, sized by its seconds, 2 pixels apart around
// a hole of 36 pixels and 46 pixels wide, a slice of 8 % or more labelled with its share. Sections too thin to show
// beside their gap (advanced_stats_rules::ringSlices, at least kLeastPixels of colour) are drawn together with the
// other applications (the section marked `other`) as one slice in the other applications' colour after the rest, so
// that hundreds of small applications still show as their part of the ring. A new set of sections grows in over 150 ms.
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
    static constexpr double kGapPixels = 2.0;
    // The least colour a section drawn on its own shows on the ring's outer edge.
    static constexpr double kLeastPixels = 2.0;

    struct Section {
        double value = 0;
        QColor color;
        bool other = false; // the other applications: always in the slice drawn together
    };

    explicit UsageDonutChart(QWidget *parent = nullptr);

    void setSections(const QList<Section> &sections);
    // The labels drawn, one per slice in order ("" for a slice too small to be labelled).
    QStringList labels() const;
    // The slices drawn: a section each, then the thin ones and the other applications together.
    QList<advanced_stats_rules::RingSlice> slices() const { return m_slices; }
    // The colour of the slice drawn together, the ring's "other".
    static QColor otherColor();
    // The colour a section is drawn in: its own, or the other colour where it is drawn together.
    QColor shownColor(int section) const;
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
    QList<advanced_stats_rules::RingSlice> m_slices;
    // The sections drawn as slices of their own.
    QList<bool> m_ownSlice;
    QString m_caption;
    QVariantAnimation m_grow;
    double m_shown = 1.0;
};

} // namespace quorvel::app
