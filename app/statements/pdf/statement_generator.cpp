#include "app/statements/pdf/statement_generator.h"

#include "app/statements/pdf/pdf_export_generator.h"

namespace quorvel::app {

QCoro::Task<std::optional<QByteArray>> defaultStatementGenerator(StatementDocument document,
                                                                 std::function<void(double)> onProgress)
{
    return PdfExportGenerator::generatePdf(std::move(document), std::move(onProgress));
}

} // namespace quorvel::app
