#include "app/stats/advanced/advanced_stats_pdf_pages.h"

#include "app/core/unicode_text.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/stats/advanced/advanced_stats_rules.h"

#include <QPainter>

namespace quorvel::app {

namespace {

constexpr double kContentWidth = AdvancedStatsPdfPages::kPageWidth - 2 * AdvancedStatsPdfPages::kMargin;
// The flow's height on every page: the footer takes the bottom of the area within the margins.
constexpr double kContentHeight =
    AdvancedStatsPdfPages::kPageHeight - 2 * AdvancedStatsPdfPages::kMargin - AdvancedStatsPdfPages::kFooterHeight;

// Each text keeps to a few lines, its last one ending in "…" when the text goes on, so the opening block and every
// row fit on a page: a row is at most kCellLines lines of kCellSize high, and the opening block at most the title's
// and three labelled lines' worth.
constexpr int kTitleLines = 2;
constexpr int kLineLines = 3;
constexpr int kCellLines = 4;
constexpr int kTitleSize = 18;
constexpr double kTitleGap = 12.0;
constexpr int kLineSize = 11;
constexpr double kLabelGap = 6.0;
constexpr double kLineSpacing = 4.0;
constexpr double kTableGap = 14.0;
constexpr int kHeaderSize = 11;
constexpr int kCellSize = 10;
constexpr double kCellPadding = 5.0;
constexpr double kBorder = 0.5;
constexpr double kWeights[] = {3.2, 1.6, 1.0};
const QColor kHeaderBackground(224, 224, 224);
// Application names wrap; the time and the share stand against the right edge of their cells.
constexpr Qt::Alignment kAlignments[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignRight};

PdfPageFooter::Metrics footerMetrics()
{
    PdfPageFooter::Metrics metrics;
    metrics.height = AdvancedStatsPdfPages::kFooterHeight;
    metrics.textSize = 8;
    metrics.logoBox = QSizeF(34.0, 12.0);
    metrics.logoSize = QSizeF(28.0, 10.0);
    metrics.logoGap = 2.0;
    metrics.webAddressSize = 7;
    return metrics;
}

} // namespace

AdvancedStatsPdfPages::AdvancedStatsPdfPages(const AdvancedStatsPdfDocument &document, const StatementFonts &fonts,
                                             QSvgRenderer &logo)
{
    const AdvancedStatsReport &report = document.report;
    m_widths = columnWidths();

    m_title.emplace(report.title, fonts.bold(kTitleSize), kContentWidth, kTitleLines, Qt::AlignLeft,
                    StatementText::Overflow::Ellipsis);
    QList<std::pair<QString, QString>> lines{{report.rangeLabel, report.rangeText},
                                             {report.clientLabel, report.clientText}};
    if (report.orderLabel && report.orderText)
        lines.append({*report.orderLabel, *report.orderText});
    for (const auto &[label, value] : lines) {
        // The label keeps its width (up to half the line), the value wraps in the rest.
        StatementText labelText(label, fonts.bold(kLineSize), kContentWidth / 2, kLineLines, Qt::AlignLeft,
                                StatementText::Overflow::Ellipsis);
        const double valueLeft = labelText.naturalWidth() + kLabelGap;
        // A name (a client, an order) is one line of text: a line break in it is a blank, as on the screens.
        StatementText valueText(UnicodeText::onOneLine(value), fonts.regular(kLineSize), kContentWidth - valueLeft,
                                kLineLines, Qt::AlignLeft, StatementText::Overflow::Ellipsis);
        const double height = std::max(labelText.height(), valueText.height()) + kLineSpacing;
        m_lines.push_back(LabelledLine{std::move(labelText), std::move(valueText), height});
    }
    m_openingHeight = m_title->height() + kTitleGap;
    for (const LabelledLine &line : m_lines)
        m_openingHeight += line.height;
    m_openingHeight += kTableGap;

    m_header = tableLine({document.appColumn, document.timeColumn, document.shareColumn}, fonts.bold(kHeaderSize));
    qint64 total = 0;
    for (const AdvancedStatsPdfRow &row : report.rows)
        total += row.seconds;
    const QFont regular = fonts.regular(kCellSize);
    m_rows.reserve(size_t(report.rows.size()));
    for (const AdvancedStatsPdfRow &row : report.rows) {
        m_rows.push_back(
            tableLine({UnicodeText::onOneLine(row.displayName), advanced_stats_rules::formatDuration(row.seconds),
                       advanced_stats_rules::shareText(row.seconds, total)},
                      regular));
    }

    m_footer.emplace(footerMetrics(), fonts, document.exportDateLabel + QLatin1Char(' ') + document.exportTime, logo,
                     kContentWidth);
    layOut();
}

AdvancedStatsPdfPages::~AdvancedStatsPdfPages() = default;

QList<double> AdvancedStatsPdfPages::columnWidths()
{
    double weights = 0.0;
    for (double weight : kWeights)
        weights += weight;
    QList<double> widths;
    for (double weight : kWeights)
        widths.append(kContentWidth * weight / weights);
    return widths;
}

AdvancedStatsPdfPages::TableLine AdvancedStatsPdfPages::tableLine(const QStringList &texts, const QFont &font) const
{
    TableLine line;
    line.cells.reserve(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i) {
        StatementText cell(texts.at(i), font, m_widths.at(i) - 2 * kCellPadding, kCellLines, kAlignments[i],
                           StatementText::Overflow::Ellipsis);
        line.height = std::max(line.height, cell.height() + 2 * kCellPadding);
        line.cells.push_back(std::move(cell));
    }
    return line;
}

void AdvancedStatsPdfPages::layOut()
{
    m_pages.append(Page{true, m_openingHeight, {}});
    double y = m_openingHeight + m_header.height;
    for (qsizetype row = 0; row < qsizetype(m_rows.size()); ++row) {
        const double height = m_rows.at(size_t(row)).height;
        // A row that does not fit below the rows before it, or below the opening block, starts a new page. Its
        // cells keep to a few lines, so it fits under the header of a page of its own.
        if (y + height > kContentHeight && (!m_pages.last().rows.isEmpty() || m_pages.last().opening)) {
            m_pages.append(Page{false, 0.0, {}});
            y = m_header.height;
        }
        m_pages.last().rows.append({row, y});
        y += height;
    }
}

void AdvancedStatsPdfPages::drawPage(QPainter &painter, qsizetype index) const
{
    const Page &page = m_pages.at(index);
    const QPointF origin(kMargin, kMargin);
    painter.setPen(Qt::black);
    if (page.opening) {
        m_title->draw(painter, origin);
        double y = m_title->height() + kTitleGap;
        for (const LabelledLine &line : m_lines) {
            painter.setPen(Qt::black);
            line.label.draw(painter, origin + QPointF(0.0, y));
            line.value.draw(painter, origin + QPointF(line.label.naturalWidth() + kLabelGap, y));
            y += line.height;
        }
    }
    drawTableLine(painter, m_header, origin + QPointF(0.0, page.headerTop), true);
    for (const auto &[row, top] : page.rows)
        drawTableLine(painter, m_rows.at(size_t(row)), origin + QPointF(0.0, top), false);
    m_footer->draw(painter, QPointF(kMargin, kPageHeight - kMargin - kFooterHeight), index, m_pages.size());
}

void AdvancedStatsPdfPages::drawTableLine(QPainter &painter, const TableLine &line, QPointF topLeft, bool header) const
{
    double x = topLeft.x();
    for (size_t i = 0; i < line.cells.size(); ++i) {
        const QRectF box(x, topLeft.y(), m_widths.at(qsizetype(i)), line.height);
        if (header)
            painter.fillRect(box, kHeaderBackground);
        painter.setPen(Qt::black);
        line.cells.at(i).draw(painter, box.topLeft() + QPointF(kCellPadding, kCellPadding));
        painter.setPen(QPen(Qt::black, kBorder));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
        x += m_widths.at(qsizetype(i));
    }
}

} // namespace quorvel::app
