#pragma once

#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/statement_document.h"
#include "app/statements/pdf/statement_table.h"
#include "app/statements/pdf/statement_text.h"

#include <QImage>
#include <QList>

#include <optional>

class QPainter;
class QSvgRenderer;

namespace quorvel::app {

class StatementFonts;

// A statement's pages: laid out whole first, so every footer can give the number of pages, then drawn. The rows go
// in blocks of 150, each starting on a new page; the first block opens with the title and the table's header row,
// the last one ends with the total, and a row that does not fit on a page moves whole to the next one.
class StatementPages {
public:
    static constexpr double kPageWidth = 841.89;
    static constexpr double kPageHeight = 595.28;
    static constexpr double kMargin = 32.0;
    static constexpr double kFooterHeight = 32.0;
    static constexpr qsizetype kBlockRows = 150;
    // The maker's web address in every footer, the same in every language.
    static constexpr const char *kMakerWebAddress = PdfPageFooter::kMakerWebAddress;

    // `userLogo` may be null (no logo); `productLogo` must be a valid drawing.
    StatementPages(const StatementDocument &document, const StatementFonts &fonts,
                   const QHash<QString, QImage> &previews, const QImage &userLogo, QSvgRenderer &productLogo);
    ~StatementPages();

    qsizetype pageCount() const { return m_pages.size(); }
    qsizetype blockCount() const { return m_blockCount; }
    // The index of the first page of each block, and one past the last page.
    qsizetype firstPageOfBlock(qsizetype block) const;

    // Draws page `index` on the painter's current page, in points from the page's top-left corner.
    void drawPage(QPainter &painter, qsizetype index) const;

private:
    struct Page {
        qsizetype block = 0;
        bool title = false;
        std::optional<double> headerTop;
        QList<std::pair<qsizetype, double>> rows; // row, top
        std::optional<double> totalTop;
    };

    void layOut();

    QImage m_userLogo;
    StatementTable m_table;
    std::optional<StatementText> m_title;
    std::optional<StatementText> m_total;
    std::optional<PdfPageFooter> m_footer;
    QList<Page> m_pages;
    qsizetype m_blockCount = 1;
};

} // namespace quorvel::app
