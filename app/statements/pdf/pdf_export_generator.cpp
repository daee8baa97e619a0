#include "app/statements/pdf/pdf_export_generator.h"

#include "app/statements/pdf/pdf_document_writer.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/statements/pdf/statement_pages.h"
#include "app/statements/pdf/statement_previews.h"

#include <QDebug>
#include <QImage>
#include <QSvgRenderer>

#include <functional>

#include <stdexcept>

namespace quorvel::app {

namespace {

QImage userLogoOf(const QByteArray &bytes)
{
    QImage logo;
    if (!bytes.isEmpty() && !logo.loadFromData(bytes))
        throw std::runtime_error("The user logo is not a picture");
    return logo;
}

QByteArray writeDocument(const StatementPages &pages, const std::function<void(double)> &onProgress)
{
    PdfDocumentWriter writer(QPageLayout::Landscape);
    for (qsizetype block = 0; block < pages.blockCount(); ++block) {
        const qsizetype end = pages.firstPageOfBlock(block + 1);
        for (qsizetype page = pages.firstPageOfBlock(block); page < end; ++page) {
            if (page > 0)
                writer.newPage();
            pages.drawPage(writer.painter(), page);
        }
        onProgress(0.5 + 0.4 * double(block + 1) / double(pages.blockCount()));
    }
    return writer.finish();
}

} // namespace

QCoro::Task<std::optional<QByteArray>> PdfExportGenerator::generatePdf(StatementDocument document,
                                                                       std::function<void(double)> onProgress)
{
    const auto report = [&onProgress](double value) {
        if (onProgress)
            onProgress(value);
    };
    try {
        report(0.0);
        const StatementFonts fonts(document.regularFont, document.boldFont, document.picturesFont);
        const QImage userLogo = userLogoOf(document.userLogo);
        QSvgRenderer productLogo(document.productLogoSvg);
        if (!productLogo.isValid())
            throw std::runtime_error("The product logo is not a valid SVG drawing");
        report(0.1);
        // Made before the wait, never inside it: GCC 12 can destroy a capturing lambda made in a co_await expression
        // twice.
        const std::function<void(double)> previewShare = [&report](double share) { report(0.1 + 0.3 * share); };
        const QHash<QString, QImage> previews = co_await StatementPreviews::prepare(document.rows, previewShare);
        report(0.5);
        const StatementPages pages(document, fonts, previews, userLogo, productLogo);
        QByteArray bytes = writeDocument(pages, report);
        report(1.0);
        co_return bytes;
    } catch (const std::exception &failure) {
        qWarning().noquote() << "PDF generation error: " + QString::fromUtf8(failure.what());
    }
    co_return std::nullopt;
}

void PdfExportGenerator::clearCache()
{
    StatementPreviews::clear();
    qInfo().noquote() << "Image cache cleared";
}

int PdfExportGenerator::previewWorkersStarted()
{
    return StatementPreviews::workersStarted();
}

} // namespace quorvel::app
