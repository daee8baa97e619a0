#include "app/statements/pdf/statement_export.h"

namespace quorvel::app {

QCoro::Task<bool> exportPDFBasedOnLanguage(engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                           bool markIncludedInStatement, std::function<void(double)> onProgress,
                                           bool saveToClientDocs)
{
    Q_UNUSED(orders);
    Q_UNUSED(context);
    Q_UNUSED(columns);
    Q_UNUSED(markIncludedInStatement);
    Q_UNUSED(onProgress);
    Q_UNUSED(saveToClientDocs);
    throw StatementUnavailableError();
    co_return false;
}

} // namespace quorvel::app
