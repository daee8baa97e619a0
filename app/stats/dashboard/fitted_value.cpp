#include "app/stats/dashboard/fitted_value.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/widgets/elided_text_tips.h"

#include <QFontMetricsF>
#include <QPainter>

namespace quorvel::app {

FittedValue::FittedValue(const QString &text, int largestPixels, int smallestPixels, QWidget *parent)
    : QWidget(parent), m_text(text), m_largest(largestPixels), m_smallest(smallestPixels),
      m_tips(new ElidedTextTips(this))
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
    const QFont font = AppFonts::dmSans(fittedPixels(), QFont::Bold);
    painter.setFont(font);
    painter.setPen(AppColors::textOnDark());
    m_tips->clear();
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, m_tips->fitLine(m_text, font, rect()));
}

} // namespace quorvel::app
