#include "app/stats/advanced/usage_donut_chart.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QLayoutItem>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>

namespace quorvel::app {

namespace {

// Lays the chart out in a place of kHeight pixels, the widget reaching kOverflow beyond it above and below.
class OverflowingItem : public QLayoutItem {
public:
    explicit OverflowingItem(UsageDonutChart *chart) : m_chart(chart) {}

    QSize sizeHint() const override { return {m_chart->sizeHint().width(), UsageDonutChart::kHeight}; }
    QSize minimumSize() const override { return {2 * UsageDonutChart::kOuterRadius, UsageDonutChart::kHeight}; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, UsageDonutChart::kHeight}; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool isEmpty() const override { return m_chart->isHidden(); }
    QWidget *widget() const override { return m_chart; }
    QRect geometry() const override { return m_place; }
    void setGeometry(const QRect &place) override
    {
        m_place = place;
        m_chart->setGeometry(place.adjusted(0, -UsageDonutChart::kOverflow, 0, UsageDonutChart::kOverflow));
    }

private:
    UsageDonutChart *m_chart;
    QRect m_place;
};

} // namespace

QLayoutItem *UsageDonutChart::layoutItem(UsageDonutChart *chart)
{
    return new OverflowingItem(chart);
}

UsageDonutChart::UsageDonutChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("usageDonutChart"));
    setFixedHeight(kHeight + 2 * kOverflow);
    m_grow.setDuration(150);
    m_grow.setStartValue(0.0);
    m_grow.setEndValue(1.0);
    connect(&m_grow, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.toDouble();
        update();
    });
}

void UsageDonutChart::setSections(const QList<Section> &sections)
{
    m_sections = sections;
    QList<double> values;
    values.reserve(sections.size());
    for (const Section &section : sections)
        values.append(section.value);
    const auto other = std::find_if(sections.cbegin(), sections.cend(), [](const Section &s) { return s.other; });
    m_slices = advanced_stats_rules::ringSlices(values, kOuterRadius, kGapPixels, kLeastPixels,
                                                other == sections.cend() ? -1 : int(other - sections.cbegin()));
    m_ownSlice = QList<bool>(sections.size(), false);
    for (const advanced_stats_rules::RingSlice &slice : std::as_const(m_slices)) {
        if (!slice.together)
            m_ownSlice[slice.first] = true;
    }
    m_shown = 0.0;
    m_grow.stop();
    m_grow.start();
    update();
}

QStringList UsageDonutChart::labels() const
{
    QStringList labels;
    for (const advanced_stats_rules::RingSlice &slice : m_slices)
        labels << (slice.share >= kLabelledShare ? QString::number(qRound(slice.share)) + QLatin1Char('%') : QString());
    return labels;
}

QColor UsageDonutChart::otherColor()
{
    return AppColors::sheetHint();
}

QColor UsageDonutChart::shownColor(int section) const
{
    return m_ownSlice.value(section) ? m_sections.at(section).color : otherColor();
}

void UsageDonutChart::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void UsageDonutChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF centre(width() / 2.0, height() / 2.0);
    const QStringList texts = labels();
    if (!m_slices.isEmpty()) {
        const double outer = kOuterRadius;
        const QRectF outerRect(centre.x() - outer, centre.y() - outer, 2 * outer, 2 * outer);
        const QRectF innerRect(centre.x() - kHoleRadius, centre.y() - kHoleRadius, 2 * kHoleRadius, 2 * kHoleRadius);
        const double gapDegrees = m_slices.size() > 1 ? qRadiansToDegrees(kGapPixels / outer) : 0.0;
        double start = 90.0;
        for (int i = 0; i < m_slices.size(); ++i) {
            const advanced_stats_rules::RingSlice &slice = m_slices.at(i);
            const double sweep = slice.sweepDegrees * m_shown;
            const double drawn = qMax(0.0, sweep - gapDegrees);
            QPainterPath ring;
            ring.arcMoveTo(outerRect, start);
            ring.arcTo(outerRect, start, -drawn);
            ring.arcTo(innerRect, start - drawn, drawn);
            ring.closeSubpath();
            painter.fillPath(ring, slice.together ? otherColor() : m_sections.at(slice.first).color);
            if (!texts.at(i).isEmpty() && m_shown >= 1.0) {
                const double middle = qDegreesToRadians(start - drawn / 2.0);
                const double radius = (outer + kHoleRadius) / 2.0;
                const QPointF at = centre + QPointF(qCos(middle) * radius, -qSin(middle) * radius);
                painter.setPen(Qt::white);
                painter.setFont(AppFonts::dmSans(10, QFont::DemiBold));
                painter.drawText(QRectF(at.x() - 20, at.y() - 8, 40, 16), Qt::AlignCenter, texts.at(i));
            }
            start -= sweep;
        }
    }
    if (!m_caption.isEmpty()) {
        painter.setPen(AppColors::mutedTextOnDark());
        painter.setFont(AppFonts::dmSans(10));
        // At the bottom right of the chart's place, not of the ring's.
        painter.drawText(rect().adjusted(0, kOverflow, -4, -kOverflow - 2), Qt::AlignRight | Qt::AlignBottom,
                         m_caption);
    }
}

} // namespace quorvel::app
