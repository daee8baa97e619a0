#include "app/stats/dashboard/fitted_value.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel::app {

FittedValue::FittedValue(const QString &text, int largestPixels, int smallestPixels, QWidget *parent)
    : QWidget(parent), m_text(text), m_largest(largestPixels), m_smallest(smallestPixels)
{
    setObjectName(QStringLiteral("fittedValue"));
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

int FittedValue::fittedPixels() const
{
    for (int pixels = m_largest; pixels > m_smallest; --pixels) {
        if (QFontMetricsF(AppFonts::dmSans(pixels, QFont::Bold)).horizontalAdvance(m_text) <= width())
            return pixels;
    }
    return m_smallest;
}

QSize FittedValue::sizeHint() const
{
    const QFontMetricsF metrics(AppFonts::dmSans(m_largest, QFont::Bold));
    return {int(metrics.horizontalAdvance(m_text)) + 1, int(metrics.height()) + 1};
}

QSize FittedValue::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

void FittedValue::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setFont(AppFonts::dmSans(fittedPixels(), QFont::Bold));
    painter.setPen(AppColors::textOnDark());
    const QString shown = painter.fontMetrics().elidedText(m_text, Qt::ElideNone, width());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, shown);
}

} // namespace quorvel::app
