#include "host/os/x11_global_hot_key.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>

namespace quorvel::host {

namespace {

constexpr xcb_keysym_t kLowerF = 0x66; // XK_f
constexpr xcb_keysym_t kUpperF = 0x46; // XK_F
constexpr std::uint16_t kAlt = XCB_MOD_MASK_1;
// Lock keys that must not stop the hot key: Caps Lock and, on nearly every keyboard map, Num Lock.
constexpr std::uint16_t kLockCombinations[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                               XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// The modifiers that decide whether a press is Alt+F and not, say, Ctrl+Alt+F.
constexpr std::uint16_t kRelevantModifiers =
    XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

xcb_connection_t *connection()
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return nullptr;
    return x11->connection();
}

xcb_window_t rootWindow(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (!screen)
        return XCB_WINDOW_NONE;
    return screen->root;
}

// The key that types "f" on the current keyboard map; 0 when there is none.
std::uint8_t keycodeOfF(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    auto cookie = xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKey = reply->keysyms_per_keycode;
    std::uint8_t found = 0;
    for (int key = 0; key < count && !found; ++key) {
        for (int column = 0; column < perKey && column < 2; ++column) {
            const xcb_keysym_t symbol = symbols[key * perKey + column];
            if (symbol == kLowerF || symbol == kUpperF) {
                found = static_cast<std::uint8_t>(setup->min_keycode + key);
                break;
            }
        }
    }
    std::free(reply);
    return found;
}

void ungrab(xcb_connection_t *connection, std::uint8_t keycode)
{
    const xcb_window_t root = rootWindow(connection);
    for (std::uint16_t locks : kLockCombinations)
        xcb_ungrab_key(connection, keycode, root, static_cast<std::uint16_t>(kAlt | locks));
    xcb_flush(connection);
}

} // namespace

X11GlobalHotKey::X11GlobalHotKey() = default;

X11GlobalHotKey::~X11GlobalHotKey()
{
    unregisterHotKey();
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool X11GlobalHotKey::registerHotKey()
{
    if (m_registered)
        return true;
    xcb_connection_t *x11 = connection();
    if (!x11 || rootWindow(x11) == XCB_WINDOW_NONE)
        return false;
    m_keycode = keycodeOfF(x11);
    if (!m_keycode)
        return false;

    // Every grab is checked: another client holding any of them means the key is not ours.
    bool taken = false;
    xcb_void_cookie_t cookies[std::size(kLockCombinations)];
    for (std::size_t i = 0; i < std::size(kLockCombinations); ++i) {
        cookies[i] =
            xcb_grab_key_checked(x11, 0, rootWindow(x11), static_cast<std::uint16_t>(kAlt | kLockCombinations[i]),
                                 m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    }
    for (const xcb_void_cookie_t &cookie : cookies) {
        if (xcb_generic_error_t *error = xcb_request_check(x11, cookie)) {
            taken = true;
            std::free(error);
        }
    }
    if (taken) {
        ungrab(x11, m_keycode);
        return false;
    }
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    m_registered = true;
    return true;
}

void X11GlobalHotKey::unregisterHotKey()
{
    if (!m_registered)
        return;
    m_registered = false;
    if (xcb_connection_t *x11 = connection())
        ungrab(x11, m_keycode);
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_registered || eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto *key = static_cast<const xcb_key_press_event_t *>(message);
    if (key->detail != m_keycode || (key->state & kRelevantModifiers) != kAlt)
        return false;
    if (type == XCB_KEY_PRESS)
        pressed();
    return true;
}

} // namespace quorvel::host
