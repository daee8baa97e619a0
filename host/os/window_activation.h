#pragma once

class QWidget;

namespace quorvel::host {

// Gives the keyboard to a shown top-level window of ours as the consequence of what the user just did (closing a
// dialog over it). On X11 the window manager is asked with _NET_ACTIVE_WINDOW in the name of the user: an application's
// own request is one that a window manager may refuse while the user has just typed or clicked (openbox does, for half
// a second after the last key or click, once it has given the keyboard to another program). Elsewhere the toolkit
// asks.
class WindowActivation {
public:
    static void activateForUser(QWidget &window);
};

} // namespace quorvel::host
