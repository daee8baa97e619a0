#pragma once

#include "app/statements/pdf/statement_columns.h"
#include "engine/db/row.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <stdexcept>

class QWidget;

namespace quorvel::app {

// Raised while this build cannot write statements.
class StatementUnavailableError : public std::runtime_error {
public:
    StatementUnavailableError() : std::runtime_error("The PDF statement is not available yet") {}
};

// Writes the PDF statement of the orders (rows of zlecenie with their current total_cost) in the language the
// preferences choose, into the client's _Docs folder or where the user picks, reporting progress from 0 to 1;
// marks the orders as included in a statement when asked. True exactly when a file was written.
//
// The statement generator is not part of this build yet: the call raises StatementUnavailableError, which the
// export's caller reports as its error, and writes nothing.
QCoro::Task<bool> exportPDFBasedOnLanguage(engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                           bool markIncludedInStatement, std::function<void(double)> onProgress,
                                           bool saveToClientDocs);

} // namespace quorvel::app
