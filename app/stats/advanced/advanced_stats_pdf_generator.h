#pragma once

#include "app/stats/advanced/advanced_stats_pdf_document.h"

#include <QByteArray>

namespace quorvel::app {

// Draws the app-usage report (AdvancedStatsPdfPages) into a PDF file's bytes, in one piece on the calling thread.
class AdvancedStatsPdfGenerator {
public:
    // Throws std::runtime_error naming what failed: a face that cannot be read, a logo that is no valid SVG drawing,
    // the PDF writer.
    static QByteArray generatePdf(const AdvancedStatsPdfDocument &document);
};

} // namespace quorvel::app
