#pragma once

#include <QImage>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace quorvel::host {

// The top-level windows of the X server as the window manager publishes them (EWMH), read through the program's own
// connection. Without an X11 display there are no windows and nothing happens.
class X11Desktop {
public:
    using Window = std::uint32_t;

    X11Desktop();
    ~X11Desktop();

    bool isAvailable();
    // The window with the keyboard focus; nothing when there is none.
    std::optional<Window> activeWindow();
    // The windows the window manager manages, topmost first.
    QList<Window> clientsTopFirst();
    // Whether the window belongs to another one, as a dialog of it (WM_TRANSIENT_FOR).
    bool belongsToAnotherWindow(Window window);
    // Whether the window is on the workspace in view or on all of them; minimised windows are too.
    bool isOnWorkspaceInView(Window window);
    // The id of the process that made the window, on this machine: the one it names (_NET_WM_PID), else the one the
    // X server knows for the client that made it (X-Resource); 0 when neither is known, or it runs elsewhere.
    qint64 processId(Window window);
    // The program's class as the window names it (WM_CLASS: its class, else its instance); empty when it names none.
    QString className(Window window);
    QString title(Window window);
    // The window's own icon in the size nearest to size by size pixels (the smallest not smaller, else the largest),
    // as it is; a null image when it has none.
    QImage icon(Window window, int size);
    // Asks the window manager to show the window (restored when minimised), raise it and focus it, on behalf of
    // the user who asked for it.
    void activate(Window window);
    // Calls `changed` on the event loop each time the window manager names the window with the focus anew
    // (_NET_ACTIVE_WINDOW on the root window), from the X server's own events: nothing is asked of the server in
    // between. An empty function stops the calls. False without an X11 display, where no change is ever told.
    bool watchActiveWindow(std::function<void()> changed);

private:
    class ActiveWindowFilter;

    struct Atoms {
        std::uint32_t activeWindow = 0;
        std::uint32_t clientList = 0;
        std::uint32_t clientListStacking = 0;
        std::uint32_t currentDesktop = 0;
        std::uint32_t wmDesktop = 0;
        std::uint32_t wmPid = 0;
        std::uint32_t wmName = 0;
        std::uint32_t wmIcon = 0;
        std::uint32_t utf8String = 0;
    };

    xcb_connection_t *connection() const;
    Window root(xcb_connection_t *connection) const;
    bool internAtoms(xcb_connection_t *connection);
    // The process of the client that made the window, as the X server knows it from the client's connection; 0 when
    // the server cannot tell (no X-Resource 1.2, a client over the network).
    qint64 clientProcessId(xcb_connection_t *connection, Window window);
    // A property's values of 32 bits; empty when the window has none of that type.
    QList<std::uint32_t> cardinals(Window window, std::uint32_t property, std::uint32_t type);
    QByteArray text(Window window, std::uint32_t property, std::uint32_t *type);

    std::optional<Atoms> m_atoms;
    std::optional<bool> m_hasClientIds; // X-Resource 1.2 or later, asked once
    std::unique_ptr<ActiveWindowFilter> m_activeWindowFilter;
};

} // namespace quorvel::host
