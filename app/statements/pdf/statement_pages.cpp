#include "app/statements/pdf/statement_pages.h"

#include "app/statements/pdf/statement_fonts.h"

#include <QPainter>
#include <QSvgRenderer>

namespace quorvel::app {

namespace {

constexpr double kContentWidth = StatementPages::kPageWidth - 2 * StatementPages::kMargin;
// The flow's height on every page: the footer takes the bottom of the area within the margins.
constexpr double kContentHeight =
    StatementPages::kPageHeight - 2 * StatementPages::kMargin - StatementPages::kFooterHeight;
constexpr double kUserLogoBox = 60.0;
constexpr double kSpacing = 16.0;
constexpr QSizeF kProductLogoBox(38.0, 14.0);
constexpr QSizeF kProductLogoSize(32.0, 12.0);
constexpr double kProductLogoGap = 3.0;

} // namespace

StatementPages::StatementPages(const StatementDocument &document, const StatementFonts &fonts,
                               const QHash<QString, QImage> &previews, const QImage &userLogo,
                               QSvgRenderer &productLogo)
    : m_fonts(fonts), m_userLogo(userLogo), m_productLogo(productLogo),
      m_table(document, fonts, previews, kContentWidth)
{
    const double titleWidth = kContentWidth - (m_userLogo.isNull() ? 0.0 : kUserLogoBox + kSpacing);
    m_title.emplace(document.title, fonts.bold(18), titleWidth, 0, Qt::AlignLeft);
    m_total.emplace(document.totalLabel + StatementTable::wholeAmount(document.total) + document.currencySuffix,
                    fonts.bold(12), kContentWidth, 0, Qt::AlignRight);
    m_generated.emplace(document.generatedLabel + QLatin1Char(' ') + document.generatedDate, fonts.regular(9),
                        kContentWidth / 2, 1, Qt::AlignLeft);
    m_webAddress.emplace(QString::fromLatin1(kMakerWebAddress), fonts.regular(7), kContentWidth / 4, 1, Qt::AlignRight);
    layOut();
}

StatementPages::~StatementPages() = default;

void StatementPages::layOut()
{
    const qsizetype rows = m_table.rowCount();
    m_blockCount = std::max<qsizetype>(1, (rows + kBlockRows - 1) / kBlockRows);
    for (qsizetype block = 0; block < m_blockCount; ++block) {
        const bool first = block == 0;
        const bool last = block == m_blockCount - 1;
        m_pages.append(Page{block});
        double y = 0.0;
        if (first) {
            m_pages.last().title = true;
            y += std::max(m_title->height(), m_userLogo.isNull() ? 0.0 : kUserLogoBox) + kSpacing;
            m_pages.last().headerTop = y;
            y += m_table.headerHeight();
        }
        const qsizetype end = std::min(rows, (block + 1) * kBlockRows);
        for (qsizetype row = block * kBlockRows; row < end; ++row) {
            const double height = m_table.rowHeight(row);
            if (y + height > kContentHeight && y > 0.0) {
                m_pages.append(Page{block});
                y = 0.0;
            }
            m_pages.last().rows.append({row, y});
            y += height;
        }
        if (last) {
            y += kSpacing;
            if (y + m_total->height() > kContentHeight) {
                m_pages.append(Page{block});
                y = 0.0;
            }
            m_pages.last().totalTop = y;
        }
    }
}

qsizetype StatementPages::firstPageOfBlock(qsizetype block) const
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).block >= block)
            return i;
    }
    return m_pages.size();
}

void StatementPages::drawPage(QPainter &painter, qsizetype index) const
{
    const Page &page = m_pages.at(index);
    const QPointF origin(kMargin, kMargin);
    painter.setPen(Qt::black);
    if (page.title) {
        const double height = std::max(m_title->height(), m_userLogo.isNull() ? 0.0 : kUserLogoBox);
        m_title->draw(painter, origin + QPointF(0.0, (height - m_title->height()) / 2));
        if (!m_userLogo.isNull()) {
            const QSizeF size =
                QSizeF(m_userLogo.size()).scaled(QSizeF(kUserLogoBox, kUserLogoBox), Qt::KeepAspectRatio);
            const QPointF centre = origin + QPointF(kContentWidth - kUserLogoBox / 2, height / 2);
            painter.drawImage(QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size), m_userLogo);
        }
    }
    if (page.headerTop)
        m_table.drawHeader(painter, origin + QPointF(0.0, *page.headerTop));
    for (const auto &[row, top] : page.rows)
        m_table.drawRow(painter, row, origin + QPointF(0.0, top));
    if (page.totalTop) {
        painter.setPen(Qt::black);
        m_total->draw(painter, origin + QPointF(0.0, *page.totalTop));
    }
    drawFooter(painter, index);
}

void StatementPages::drawFooter(QPainter &painter, qsizetype index) const
{
    const double top = kPageHeight - kMargin - kFooterHeight;
    const double left = kMargin;
    const double right = kPageWidth - kMargin;
    painter.setPen(Qt::black);

    m_generated->draw(painter, QPointF(left, top + (kFooterHeight - m_generated->height()) / 2));

    // The logo over the web address, both against the right edge.
    const double columnHeight = kProductLogoBox.height() + kProductLogoGap + m_webAddress->height();
    const double columnWidth = std::max(kProductLogoBox.width(), m_webAddress->naturalWidth());
    const double columnTop = top + (kFooterHeight - columnHeight) / 2;
    const QRectF logoBox(QPointF(right - kProductLogoBox.width(), columnTop), kProductLogoBox);
    m_productLogo.render(&painter,
                         QRectF(logoBox.center() - QPointF(kProductLogoSize.width() / 2, kProductLogoSize.height() / 2),
                                kProductLogoSize));
    painter.setPen(Qt::black);
    m_webAddress->draw(painter,
                       QPointF(right - kContentWidth / 4, columnTop + kProductLogoBox.height() + kProductLogoGap));

    // The page number halfway between the generated line and the logo's column.
    const StatementText number(QString::number(index + 1) + QLatin1Char('/') + QString::number(m_pages.size()),
                               m_fonts.regular(9), kContentWidth, 1, Qt::AlignLeft);
    const double gapStart = left + m_generated->naturalWidth();
    const double gapEnd = right - columnWidth;
    number.draw(painter, QPointF(gapStart + (gapEnd - gapStart - number.naturalWidth()) / 2,
                                 top + (kFooterHeight - number.height()) / 2));
}

} // namespace quorvel::app
