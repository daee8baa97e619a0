#include "host/os/window_activation.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

namespace quorvel::host {

namespace {

xcb_connection_t *activationConnection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atom, asked for once per connection: an atom's number stays the same while the connection lives.
xcb_atom_t activeWindowAtom(xcb_connection_t *connection)
{
    static xcb_connection_t *askedOn = nullptr;
    static xcb_atom_t atom = XCB_ATOM_NONE;
    if (askedOn != connection) {
        static constexpr char kName[] = "_NET_ACTIVE_WINDOW";
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr);
        atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        askedOn = connection;
    }
    return atom;
}

} // namespace

void WindowActivation::activateForUser(QWidget &window)
{
    xcb_connection_t *connection = activationConnection();
    const xcb_atom_t activeWindow = connection ? activeWindowAtom(connection) : xcb_atom_t(XCB_ATOM_NONE);
    // Without a window manager that names the active window, the toolkit sets the focus itself.
    if (activeWindow == XCB_ATOM_NONE || !window.isVisible()) {
        window.activateWindow();
        return;
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    message.type = activeWindow;
    message.data.data32[0] = 2;                // the request of a user's action
    message.data.data32[1] = XCB_CURRENT_TIME; // the time of the action is not known here
    message.data.data32[2] = XCB_WINDOW_NONE;  // the window we had active is gone
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace quorvel::host
