#include "app/statements/pdf/statement_pages.h"

#include "app/statements/pdf/statement_fonts.h"

#include <QPainter>

namespace quorvel::app {

namespace {

constexpr double kContentWidth = StatementPages::kPageWidth - 2 * StatementPages::kMargin;
// The flow's height on every page: the footer takes the bottom of the area within the margins.
constexpr double kContentHeight =
    StatementPages::kPageHeight - 2 * StatementPages::kMargin - StatementPages::kFooterHeight;
constexpr double kUserLogoBox = 60.0;
constexpr double kSpacing = 16.0;
constexpr int kTitleLines = 3;

PdfPageFooter::Metrics footerMetrics()
{
    PdfPageFooter::Metrics metrics;
    metrics.height = StatementPages::kFooterHeight;
    metrics.textSize = 9;
    metrics.logoBox = QSizeF(38.0, 14.0);
    metrics.logoSize = QSizeF(32.0, 12.0);
    metrics.logoGap = 3.0;
    metrics.webAddressSize = 7;
    return metrics;
}

} // namespace

StatementPages::StatementPages(const StatementDocument &document, const StatementFonts &fonts,
                               const QHash<QString, QImage> &previews, const QImage &userLogo,
                               QSvgRenderer &productLogo)
    : m_userLogo(userLogo), m_table(document, fonts, previews, kContentWidth)
{
    const double titleWidth = kContentWidth - (m_userLogo.isNull() ? 0.0 : kUserLogoBox + kSpacing);
    // At most three lines, so that the table starts on the first page; the dates at the end always show.
    const bool endsAsSaid = !document.titleEnd.isEmpty() && document.title.endsWith(document.titleEnd);
    m_title.emplace(StatementText::withWholeEnd(
        endsAsSaid ? document.title.chopped(document.titleEnd.size()) : document.title,
        endsAsSaid ? document.titleEnd : QString(), fonts.bold(18), titleWidth, kTitleLines, Qt::AlignLeft));
    m_total.emplace(document.totalLabel + StatementTable::wholeAmount(document.total) + document.currencySuffix,
                    fonts.bold(12), kContentWidth, 0, Qt::AlignRight);
    m_footer.emplace(footerMetrics(), fonts, document.generatedLabel + QLatin1Char(' ') + document.generatedDate,
                     productLogo, kContentWidth);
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
    m_footer->draw(painter, QPointF(kMargin, kPageHeight - kMargin - kFooterHeight), index, m_pages.size());
}

} // namespace quorvel::app
