#include "app/data/storage/read_only_drive.h"

#include "app/data/db/database_unavailable.h"

namespace quorvel::app {

bool ReadOnlyDrive::isCauseOf(const std::exception &error)
{
    return DatabaseUnavailable::faultOf(error) == DatabaseFault::readOnly;
}

} // namespace quorvel::app
