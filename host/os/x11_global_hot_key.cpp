#include "host/os/x11_global_hot_key.h"

#include <QCoreApplication>
#include <QGuiApplication>

#include <xcb/xcb.h>

#include <cstdlib>
#include <iterator>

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

// The key that types "f" in a keyboard map answered by the server; 0 when there is none.
std::uint8_t keycodeOfFIn(xcb_connection_t *connection, xcb_get_keyboard_mapping_cookie_t cookie)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    xcb_get_keyboard_mapping_reply_t *reply = xcb_get_keyboard_mapping_reply(connection, cookie, nullptr);
    if (!reply)
        return 0;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const xcb_keysym_t *symbols = xcb_get_keyboard_mapping_keysyms(reply);
    const int perKey = reply->keysyms_per_keycode;
    const int length = xcb_get_keyboard_mapping_keysyms_length(reply);
    std::uint8_t found = 0;
    for (int key = 0; key < count && !found; ++key) {
        for (int column = 0; column < perKey && column < 2 && key * perKey + column < length; ++column) {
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

xcb_get_keyboard_mapping_cookie_t askForKeyboardMapping(xcb_connection_t *connection)
{
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    return xcb_get_keyboard_mapping(connection, setup->min_keycode, static_cast<std::uint8_t>(count));
}

void ungrab(xcb_connection_t *connection, std::uint8_t keycode)
{
    const xcb_window_t root = rootWindow(connection);
    for (std::uint16_t locks : kLockCombinations)
        xcb_ungrab_key(connection, keycode, root, static_cast<std::uint16_t>(kAlt | locks));
    xcb_flush(connection);
}

} // namespace

static_assert(std::size(kLockCombinations) == X11GlobalHotKey::kGrabCount);

X11GlobalHotKey::X11GlobalHotKey()
{
    // Asked for now, the keyboard map has come by the time the key is asked for.
    if (xcb_connection_t *x11 = connection()) {
        m_mappingRequest = askForKeyboardMapping(x11).sequence;
        xcb_flush(x11);
    }
}

X11GlobalHotKey::~X11GlobalHotKey()
{
    unregisterHotKey();
    if (m_mappingRequest) {
        if (xcb_connection_t *x11 = connection())
            xcb_discard_reply(x11, *m_mappingRequest);
    }
    if (m_filterInstalled && QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

std::uint8_t X11GlobalHotKey::keycodeOfF()
{
    xcb_connection_t *x11 = connection();
    if (!x11)
        return 0;
    xcb_get_keyboard_mapping_cookie_t cookie;
    if (m_mappingRequest) {
        cookie.sequence = *m_mappingRequest;
        m_mappingRequest.reset();
    } else {
        cookie = askForKeyboardMapping(x11);
    }
    return keycodeOfFIn(x11, cookie);
}

void X11GlobalHotKey::requestHotKey()
{
    if (m_requested)
        return;
    xcb_connection_t *x11 = connection();
    if (!x11 || rootWindow(x11) == XCB_WINDOW_NONE)
        return;
    m_keycode = keycodeOfF();
    if (!m_keycode)
        return;
    // Every grab is checked later: another client holding any of them means the key is not ours.
    for (std::size_t i = 0; i < kGrabCount; ++i) {
        m_grabRequests[i] =
            xcb_grab_key_checked(x11, 0, rootWindow(x11), static_cast<std::uint16_t>(kAlt | kLockCombinations[i]),
                                 m_keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)
                .sequence;
    }
    xcb_flush(x11);
    if (!m_filterInstalled) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_filterInstalled = true;
    }
    m_requested = true;
    m_answered = false;
}

bool X11GlobalHotKey::registerHotKey()
{
    requestHotKey();
    if (!m_requested)
        return false;
    if (m_answered)
        return true;
    xcb_connection_t *x11 = connection();
    if (!x11)
        return false;
    bool taken = false;
    for (unsigned int sequence : m_grabRequests) {
        if (xcb_generic_error_t *error = xcb_request_check(x11, xcb_void_cookie_t{sequence})) {
            taken = true;
            std::free(error);
        }
    }
    m_answered = true;
    if (taken) {
        m_requested = false;
        ungrab(x11, m_keycode);
        return false;
    }
    return true;
}

void X11GlobalHotKey::forgetGrabAnswers()
{
    if (m_answered)
        return;
    m_answered = true;
    if (xcb_connection_t *x11 = connection()) {
        for (unsigned int sequence : m_grabRequests)
            xcb_discard_reply(x11, sequence);
    }
}

void X11GlobalHotKey::unregisterHotKey()
{
    if (!m_requested)
        return;
    forgetGrabAnswers();
    m_requested = false;
    if (xcb_connection_t *x11 = connection())
        ungrab(x11, m_keycode);
}

bool X11GlobalHotKey::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (!m_requested || eventType != "xcb_generic_event_t")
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
