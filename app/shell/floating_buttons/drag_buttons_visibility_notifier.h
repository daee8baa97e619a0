#pragma once

#include <QObject>
#include <QSet>

namespace quorvel::app {

// Hides every floating button while at least one owner asks for it (the game menu and each game, from their set-up
// to their destruction).
//
// A change is announced one turn of the event loop later, coalesced, never from inside the call: owners call hide()
// and show() from their constructors and destructors, often while Qt is laying out or painting, when the listeners
// must not rebuild widgets yet. Qt does not tell whether a paint or layout is under way, so every notification is
// deferred the same way. areVisible() answers the new state at once.
class DragButtonsVisibilityNotifier : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~DragButtonsVisibilityNotifier() override;

    // Adds the owner; notifies when it was not hiding the buttons yet.
    void hide(const QObject *owner);
    // Removes the owner; notifies when it was hiding them.
    void show(const QObject *owner);
    bool areVisible() const { return m_hidingOwners.isEmpty(); }

    // Drops a notification still waiting and notifies nothing more.
    void dispose();
    bool isNotificationScheduled() const { return m_notificationScheduled; }

signals:
    void changed();

private:
    void notify();

    QSet<const QObject *> m_hidingOwners;
    bool m_notificationScheduled = false;
    bool m_disposed = false;
};

} // namespace quorvel::app
