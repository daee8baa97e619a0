#include "host/os/taskbar_presence.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <array>
#include <cstdlib>
#include <iterator>

namespace quorvel::host {

namespace {

xcb_connection_t *x11Connection()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// The atoms of the states, asked for all together and once per connection (an atom's number stays the same while
// the connection lives); the answers are read when they are first needed, so asking never waits.
class StateAtoms {
public:
    static constexpr const char *kNames[] = {"_NET_WM_STATE", "_NET_WM_STATE_SKIP_TASKBAR",
                                             "_NET_WM_STATE_SKIP_PAGER"};
    static constexpr std::size_t kCount = std::size(kNames);

    void ask(xcb_connection_t *connection)
    {
        if (m_connection == connection)
            return;
        m_connection = connection;
        m_answered = false;
        for (std::size_t i = 0; i < kCount; ++i)
            m_cookies[i] = xcb_intern_atom(connection, 0, static_cast<uint16_t>(qstrlen(kNames[i])), kNames[i]);
    }

    const std::array<xcb_atom_t, kCount> &atoms(xcb_connection_t *connection)
    {
        ask(connection);
        if (!m_answered) {
            for (std::size_t i = 0; i < kCount; ++i) {
                xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, m_cookies[i], nullptr);
                m_atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
                free(reply);
            }
            m_answered = true;
        }
        return m_atoms;
    }

private:
    xcb_connection_t *m_connection = nullptr;
    bool m_answered = false;
    std::array<xcb_intern_atom_cookie_t, kCount> m_cookies{};
    std::array<xcb_atom_t, kCount> m_atoms{};
};

StateAtoms &stateAtoms()
{
    static StateAtoms atoms;
    return atoms;
}

} // namespace

void TaskbarPresence::prepare()
{
    if (xcb_connection_t *connection = x11Connection())
        stateAtoms().ask(connection);
}

void TaskbarPresence::hideFromTaskbar(QWidget &window)
{
    xcb_connection_t *connection = x11Connection();
    if (!connection || !window.isVisible())
        return;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return;

    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = static_cast<xcb_window_t>(window.winId());
    const auto [state, skipTaskbar, skipPager] = stateAtoms().atoms(connection);
    message.type = state;
    message.data.data32[0] = 1; // add
    message.data.data32[1] = skipTaskbar;
    message.data.data32[2] = skipPager;
    message.data.data32[3] = 1; // from an application
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&message));
    xcb_flush(connection);
}

} // namespace quorvel::host
