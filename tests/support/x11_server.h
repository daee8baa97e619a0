#pragma once

#include <QList>
#include <QRect>
#include <QtGlobal>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace quorvel::tests {

// A connection of an x11 test's own to its X server, apart from the toolkit's: it walks the window tree as the window
// system sees it, reads the work area and counts a window's maps and unmaps.
class XServer {
public:
    XServer() : m_connection(xcb_connect(nullptr, nullptr))
    {
        if (!xcb_connection_has_error(m_connection))
            m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    }
    ~XServer() { xcb_disconnect(m_connection); }
    XServer(const XServer &) = delete;
    XServer &operator=(const XServer &) = delete;

    bool isValid() const { return m_root != XCB_NONE; }

    // Whether a notification area runs: a program holds the system tray selection of the screen.
    bool hasNotificationArea()
    {
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> reply(
            xcb_get_selection_owner_reply(m_connection,
                                          xcb_get_selection_owner(m_connection, atom("_NET_SYSTEM_TRAY_S0")), nullptr),
            &std::free);
        return reply && reply->owner != XCB_NONE;
    }

    // The viewable window of the process `owner` that sits inside a window of the process `host`: an icon the
    // notification area has embedded.
    std::optional<xcb_window_t> embeddedWindow(qint64 owner, qint64 host)
    {
        return find(m_root, [&](xcb_window_t window) {
            return pidOf(window) == host ? find(window,
                                                [&](xcb_window_t inner) {
                                                    return pidOf(inner) == owner && isViewable(inner)
                                                               ? std::optional<xcb_window_t>(inner)
                                                               : std::nullopt;
                                                })
                                         : std::nullopt;
        });
    }

    // A viewable pop-up window of the process (a menu): a top-level window the window manager does not frame.
    std::optional<xcb_window_t> popupOf(qint64 owner)
    {
        for (xcb_window_t window : children(m_root)) {
            std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> attributes(
                xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
                &std::free);
            if (attributes && attributes->override_redirect && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                pidOf(window) == owner)
                return window;
        }
        return std::nullopt;
    }

    // The work area of the desktop in view, as the window manager publishes it (_NET_WORKAREA); empty without one.
    QRect workArea()
    {
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, m_root, atom("_NET_WORKAREA"), XCB_ATOM_CARDINAL, 0, 4),
                nullptr),
            &std::free);
        if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 16)
            return QRect();
        const auto *values = static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
        return QRect(int(values[0]), int(values[1]), int(values[2]), int(values[3]));
    }

    // The window's rectangle on the screen.
    QRect geometry(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_geometry_reply_t, decltype(&std::free)> size(
            xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &std::free);
        std::unique_ptr<xcb_translate_coordinates_reply_t, decltype(&std::free)> place(
            xcb_translate_coordinates_reply(m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0),
                                            nullptr),
            &std::free);
        if (!size || !place)
            return QRect();
        return QRect(place->dst_x, place->dst_y, size->width, size->height);
    }

    // From now on, counts the maps and unmaps of this window.
    void watch(xcb_window_t window)
    {
        m_watched = window;
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, window, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
    }
    int maps()
    {
        readEvents();
        return m_maps;
    }
    int unmaps()
    {
        readEvents();
        return m_unmaps;
    }

private:
    xcb_atom_t atom(const char *name)
    {
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, qstrlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : XCB_NONE;
    }

    qint64 pidOf(xcb_window_t window)
    {
        if (m_pidAtom == XCB_NONE)
            m_pidAtom = atom("_NET_WM_PID");
        std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> reply(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, window, m_pidAtom, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) < 4)
            return 0;
        return *static_cast<const uint32_t *>(xcb_get_property_value(reply.get()));
    }

    bool isViewable(xcb_window_t window)
    {
        std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)> reply(
            xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, window), nullptr),
            &std::free);
        return reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    QList<xcb_window_t> children(xcb_window_t window)
    {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)> reply(
            xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, window), nullptr), &std::free);
        if (!reply)
            return {};
        const xcb_window_t *first = xcb_query_tree_children(reply.get());
        return QList<xcb_window_t>(first, first + xcb_query_tree_children_length(reply.get()));
    }

    // The first answer of `match` for a window below `top`, depth first.
    template <typename Match> std::optional<xcb_window_t> find(xcb_window_t top, const Match &match)
    {
        for (xcb_window_t window : children(top)) {
            if (const std::optional<xcb_window_t> found = match(window))
                return found;
            if (const std::optional<xcb_window_t> found = find(window, match))
                return found;
        }
        return std::nullopt;
    }

    void readEvents()
    {
        while (xcb_generic_event_t *event = xcb_poll_for_event(m_connection)) {
            switch (event->response_type & 0x7f) {
            case XCB_MAP_NOTIFY:
                m_maps += reinterpret_cast<xcb_map_notify_event_t *>(event)->window == m_watched;
                break;
            case XCB_UNMAP_NOTIFY:
                m_unmaps += reinterpret_cast<xcb_unmap_notify_event_t *>(event)->window == m_watched;
                break;
            default:
                break;
            }
            std::free(event);
        }
    }

    xcb_connection_t *m_connection;
    xcb_window_t m_root = XCB_NONE;
    xcb_atom_t m_pidAtom = XCB_NONE;
    xcb_window_t m_watched = XCB_NONE;
    int m_maps = 0;
    int m_unmaps = 0;
};

} // namespace quorvel::tests
