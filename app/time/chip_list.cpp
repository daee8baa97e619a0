#include "app/time/chip_list.h"

namespace quorvel::app {

QCoro::Task<> ChipList::persistActiveSession()
{
    co_return;
}

QCoro::Task<> ChipList::stopActiveSession()
{
    co_return;
}

} // namespace quorvel::app
