#include "app/stats/advanced/advanced_stats_pdf_generator.h"

#include "app/statements/pdf/pdf_document_writer.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/stats/advanced/advanced_stats_pdf_pages.h"

#include <QSvgRenderer>

#include <stdexcept>

namespace quorvel::app {

QByteArray AdvancedStatsPdfGenerator::generatePdf(const AdvancedStatsPdfDocument &document)
{
    const StatementFonts fonts(document.regularFont, document.boldFont, document.picturesFont);
    QSvgRenderer logo(document.logoSvg);
    if (!logo.isValid())
        throw std::runtime_error("The product logo is not a valid SVG drawing");
    const AdvancedStatsPdfPages pages(document, fonts, logo);
    PdfDocumentWriter writer(QPageLayout::Portrait);
    for (qsizetype page = 0; page < pages.pageCount(); ++page) {
        if (page > 0)
            writer.newPage();
        pages.drawPage(writer.painter(), page);
    }
    return writer.finish();
}

} // namespace quorvel::app
