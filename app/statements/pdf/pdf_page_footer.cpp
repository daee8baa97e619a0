#include "app/statements/pdf/pdf_page_footer.h"

#include "app/statements/pdf/statement_fonts.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quorvel::app {

PdfPageFooter::PdfPageFooter(const Metrics &metrics, const StatementFonts &fonts, const QString &leftText,
                             QSvgRenderer &logo, double width)
    : m_metrics(metrics), m_fonts(fonts), m_logo(logo), m_width(width),
      m_left(leftText, fonts.regular(metrics.textSize), width / 2, 1, Qt::AlignLeft),
      m_webAddress(QString::fromLatin1(kMakerWebAddress), fonts.regular(metrics.webAddressSize), width / 4, 1,
                   Qt::AlignRight)
{
}

void PdfPageFooter::draw(QPainter &painter, QPointF topLeft, qsizetype index, qsizetype count) const
{
    const double top = topLeft.y();
    const double left = topLeft.x();
    const double right = left + m_width;
    const double height = m_metrics.height;
    painter.setPen(Qt::black);

    m_left.draw(painter, QPointF(left, top + (height - m_left.height()) / 2));

    // The logo over the web address, both against the right edge.
    const QSizeF logoBoxSize = m_metrics.logoBox;
    const QSizeF logoSize = m_metrics.logoSize;
    const double columnHeight = logoBoxSize.height() + m_metrics.logoGap + m_webAddress.height();
    const double columnWidth = std::max(logoBoxSize.width(), m_webAddress.naturalWidth());
    const double columnTop = top + (height - columnHeight) / 2;
    const QRectF logoBox(QPointF(right - logoBoxSize.width(), columnTop), logoBoxSize);
    m_logo.render(&painter, QRectF(logoBox.center() - QPointF(logoSize.width() / 2, logoSize.height() / 2), logoSize));
    painter.setPen(Qt::black);
    m_webAddress.draw(painter, QPointF(right - m_width / 4, columnTop + logoBoxSize.height() + m_metrics.logoGap));

    // The page number halfway between the left line and the logo's column.
    const StatementText number(QString::number(index + 1) + QLatin1Char('/') + QString::number(count),
                               m_fonts.regular(m_metrics.textSize), m_width, 1, Qt::AlignLeft);
    const double gapStart = left + m_left.naturalWidth();
    const double gapEnd = right - columnWidth;
    number.draw(painter, QPointF(gapStart + (gapEnd - gapStart - number.naturalWidth()) / 2,
                                 top + (height - number.height()) / 2));
}

} // namespace quorvel::app
