#pragma once

#include "app/statements/pdf/statement_document.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace quorvel::app {

// What lays a statement out: the document and a progress callback (0 to 1) in, the PDF file's bytes out, or none
// when the layout failed.
using StatementGenerator =
    std::function<QCoro::Task<std::optional<QByteArray>>(StatementDocument, std::function<void(double)>)>;

// The program's statement layout: PdfExportGenerator::generatePdf.
QCoro::Task<std::optional<QByteArray>> defaultStatementGenerator(StatementDocument document,
                                                                 std::function<void(double)> onProgress);

} // namespace quorvel::app
