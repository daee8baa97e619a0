#pragma once

#include "app/statements/pdf/statement_document.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

// Lays out the orders statement as a PDF document: A4 landscape, the title with the user's logo, the table of the
// orders in blocks of 150 rows, the total, and a footer with the date, the page number and the product's logo on
// every page. The orders' preview pictures are shrunk in background workers and kept for the following statements
// until clearCache().
class PdfExportGenerator {
public:
    // The document's bytes, or none when anything failed (a font or logo that cannot be read, an invalid product
    // logo; "PDF generation error: " and the reason are logged). `onProgress` gets 0.0, 0.1, the preview
    // preparation's share up to 0.4, 0.5, 0.5 + 0.4 × k / C after each of the C blocks, then 1.0; the values never
    // decrease. Runs on the UI thread; only the pictures are prepared off it.
    static QCoro::Task<std::optional<QByteArray>> generatePdf(StatementDocument document,
                                                              std::function<void(double)> onProgress);

    // Forgets the prepared preview pictures ("Image cache cleared" logged); the orders screen calls it when it closes.
    static void clearCache();

    // How many preview workers have been started since the program began.
    static int previewWorkersStarted();
};

} // namespace quorvel::app
