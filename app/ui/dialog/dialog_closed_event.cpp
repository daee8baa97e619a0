#include "app/ui/dialog/dialog_closed_event.h"

namespace quorvel::app {

DialogClosedEvent::DialogClosedEvent() : QEvent(eventType()) {}

QEvent::Type DialogClosedEvent::eventType()
{
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

} // namespace quorvel::app
