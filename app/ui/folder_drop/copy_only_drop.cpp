#include "app/ui/folder_drop/copy_only_drop.h"

#include <QDropEvent>

namespace quorvel::app {

bool CopyOnlyDrop::accept(QDropEvent &event)
{
    // QDropEvent::setDropAction falls back to the proposed action for an action the source does not offer, so a
    // source that offers only a move must be refused here rather than answered.
    if (!event.possibleActions().testFlag(Qt::CopyAction)) {
        event.setDropAction(Qt::IgnoreAction);
        event.ignore();
        return false;
    }
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return true;
}

} // namespace quorvel::app
