#pragma once

#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/statement_text.h"
#include "app/stats/advanced/advanced_stats_pdf_document.h"

#include <QList>
#include <QStringList>

#include <optional>
#include <vector>

class QPainter;
class QSvgRenderer;

namespace quorvel::app {

class StatementFonts;

// The app-usage report's pages, A4 portrait, laid out whole first so every footer can give the number of pages, then
// drawn. The first page opens with the title and the labelled lines (range, client, and the order when given); the
// table of applications (name, time, share) follows and flows over as many pages as it needs, its header row at the
// top of each; a row that does not fit on a page moves whole to the next one. A text too long for its place (an
// application's long name, an order's long text) is cut after a few lines with an ellipsis, so the opening block and
// every row fit on a page and nothing reaches the footer. Units are points.
class AdvancedStatsPdfPages {
public:
    static constexpr double kPageWidth = 595.28;
    static constexpr double kPageHeight = 841.89;
    static constexpr double kMargin = 36.0;
    static constexpr double kFooterHeight = 28.0;

    // `logo` must be a valid drawing; both it and the fonts outlive the pages.
    AdvancedStatsPdfPages(const AdvancedStatsPdfDocument &document, const StatementFonts &fonts, QSvgRenderer &logo);
    ~AdvancedStatsPdfPages();

    qsizetype pageCount() const { return m_pages.size(); }
    // The table's column widths (application, time, share): the content's width shared 3.2 : 1.6 : 1.0.
    static QList<double> columnWidths();

    // Draws page `index` on the painter's current page, in points from the page's top-left corner.
    void drawPage(QPainter &painter, qsizetype index) const;

private:
    struct LabelledLine {
        StatementText label;
        StatementText value;
        double height = 0.0; // with the space below it
    };
    struct TableLine {
        std::vector<StatementText> cells;
        double height = 0.0;
    };
    struct Page {
        bool opening = false;
        double headerTop = 0.0;
        QList<std::pair<qsizetype, double>> rows; // row, top
    };

    TableLine tableLine(const QStringList &texts, const QFont &font) const;
    void drawTableLine(QPainter &painter, const TableLine &line, QPointF topLeft, bool header) const;
    void layOut();

    QList<double> m_widths;
    std::optional<StatementText> m_title;
    std::vector<LabelledLine> m_lines;
    TableLine m_header;
    std::vector<TableLine> m_rows;
    std::optional<PdfPageFooter> m_footer;
    double m_openingHeight = 0.0;
    QList<Page> m_pages;
};

} // namespace quorvel::app
