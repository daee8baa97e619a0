#include "app/statements/pdf/statement_generator.h"

namespace quorvel::app {

QCoro::Task<std::optional<QByteArray>> defaultStatementGenerator(StatementDocument document,
                                                                 std::function<void(double)> onProgress)
{
    Q_UNUSED(document);
    Q_UNUSED(onProgress);
    throw StatementUnavailableError();
    co_return std::nullopt;
}

} // namespace quorvel::app
