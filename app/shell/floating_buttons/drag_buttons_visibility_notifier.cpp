#include "app/shell/floating_buttons/drag_buttons_visibility_notifier.h"

#include <QTimer>

namespace quorvel::app {

DragButtonsVisibilityNotifier::~DragButtonsVisibilityNotifier()
{
    dispose();
}

void DragButtonsVisibilityNotifier::hide(const QObject *owner)
{
    if (m_hidingOwners.contains(owner))
        return;
    m_hidingOwners.insert(owner);
    notify();
}

void DragButtonsVisibilityNotifier::show(const QObject *owner)
{
    if (!m_hidingOwners.remove(owner))
        return;
    notify();
}

void DragButtonsVisibilityNotifier::dispose()
{
    m_disposed = true;
}

void DragButtonsVisibilityNotifier::notify()
{
    if (m_disposed || m_notificationScheduled)
        return;
    m_notificationScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_notificationScheduled = false;
        if (!m_disposed)
            emit changed();
    });
}

} // namespace quorvel::app
