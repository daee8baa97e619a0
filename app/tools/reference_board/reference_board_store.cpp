#include "app/tools/reference_board/reference_board_store.h"

namespace quorvel::app {

ReferenceBoardStore &ReferenceBoardStore::instance()
{
    static ReferenceBoardStore store;
    return store;
}

} // namespace quorvel::app
