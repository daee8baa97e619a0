#pragma once

#include "app/statements/pdf/statement_document.h"

#include <QByteArray>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <stdexcept>

namespace quorvel::app {

// Raised while this build cannot lay statements out.
class StatementUnavailableError : public std::runtime_error {
public:
    StatementUnavailableError() : std::runtime_error("The PDF statement is not available yet") {}
};

// What lays a statement out: the document and a progress callback (0 to 1) in, the PDF file's bytes out, or none
// when the layout failed.
using StatementGenerator =
    std::function<QCoro::Task<std::optional<QByteArray>>(StatementDocument, std::function<void(double)>)>;

// The program's statement layout. Raises StatementUnavailableError while the PDF writer is not part of the build.
QCoro::Task<std::optional<QByteArray>> defaultStatementGenerator(StatementDocument document,
                                                                 std::function<void(double)> onProgress);

} // namespace quorvel::app
