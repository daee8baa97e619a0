#include "app/configurator/bootstrap_import.h"

namespace quorvel::app {

QCoro::Task<> BootstrapImport::consumeBootstrapData()
{
    co_return;
}

} // namespace quorvel::app
