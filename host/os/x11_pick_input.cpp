#include "host/os/x11_pick_input.h"

#include <QSocketNotifier>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace quorvel::host {

namespace {

struct FreePickReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using PickReply = std::unique_ptr<T, FreePickReply>;

// Key symbols (X11/keysymdef.h).
constexpr std::uint32_t kKeyEscape = 0xFF1B;
constexpr std::uint32_t kKeyF10 = 0xFFC7;
constexpr std::uint32_t kKeyMetaLeft = 0xFFE7;
constexpr std::uint32_t kKeyMetaRight = 0xFFE8;
constexpr std::uint32_t kKeyAltLeft = 0xFFE9;
constexpr std::uint32_t kKeyAltRight = 0xFFEA;

constexpr std::uint8_t kPickButton = 1;
constexpr std::uint8_t kCancelButton = 3;

// The value of one mask's bits, brought to 0..255.
int scaledComponent(std::uint32_t value, std::uint32_t mask)
{
    if (mask == 0)
        return 0;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const std::uint32_t top = mask >> shift;
    return static_cast<int>((((value & mask) >> shift) * 255 + top / 2) / top);
}

} // namespace

X11PickInput::X11PickInput(QByteArray display, QObject *parent) : QObject(parent), m_display(std::move(display)) {}

X11PickInput::~X11PickInput()
{
    close();
}

QColor X11PickInput::pixelColor(const std::uint8_t *data, int bitsPerPixel, bool leastSignificantFirst,
                                std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask)
{
    const int bytes = bitsPerPixel / 8;
    std::uint32_t value = 0;
    for (int i = 0; i < bytes && i < 4; ++i) {
        const std::uint32_t byte = data[i];
        value |= leastSignificantFirst ? byte << (8 * i) : byte << (8 * (bytes - 1 - i));
    }
    return QColor(scaledComponent(value, redMask), scaledComponent(value, greenMask), scaledComponent(value, blueMask));
}

X11PickInput::KeyAction X11PickInput::keyAction(std::uint32_t keysym)
{
    switch (keysym) {
    case kKeyEscape:
        return KeyAction::cancel;
    // The keys that make a system key of every key pressed with them, and F10, are the system's own.
    case kKeyAltLeft:
    case kKeyAltRight:
    case kKeyMetaLeft:
    case kKeyMetaRight:
    case kKeyF10:
        return KeyAction::passOn;
    default:
        return KeyAction::keep;
    }
}

QList<std::uint16_t> X11PickInput::modifierSets(std::uint16_t excluded)
{
    QList<std::uint16_t> sets;
    for (std::uint16_t set = 0; set <= 0xFF; ++set) {
        if (!(set & excluded))
            sets.append(set);
    }
    return sets;
}

bool X11PickInput::open()
{
    if (m_connection || m_display.isEmpty())
        return false;
    int screenNumber = 0;
    m_connection = xcb_connect(m_display.constData(), &screenNumber);
    if (xcb_connection_has_error(m_connection)) {
        close();
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    auto screens = xcb_setup_roots_iterator(setup);
    for (int i = 0; i < screenNumber && screens.rem > 0; ++i)
        xcb_screen_next(&screens);
    if (screens.rem <= 0) {
        close();
        return false;
    }
    const xcb_screen_t *screen = screens.data;
    m_root = screen->root;

    // The root window's pixels: their size from the server's formats, their components from the root's visual.
    m_leastSignificantFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem > 0; xcb_format_next(&formats)) {
        if (formats.data->depth == screen->root_depth)
            m_bitsPerPixel = formats.data->bits_per_pixel;
    }
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem > 0; xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem > 0; xcb_visualtype_next(&visuals)) {
            if (visuals.data->visual_id == screen->root_visual) {
                m_masks[0] = visuals.data->red_mask;
                m_masks[1] = visuals.data->green_mask;
                m_masks[2] = visuals.data->blue_mask;
            }
        }
    }

    if (!grabButton(kPickButton)) {
        close();
        return false;
    }
    grabButton(kCancelButton);
    readKeyboardMapping();
    grabKeys();
    xcb_flush(m_connection);

    m_notifier = new QSocketNotifier(xcb_get_file_descriptor(m_connection), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &X11PickInput::readEvents);
    readEvents();
    return m_connection != nullptr;
}

void X11PickInput::close()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        m_notifier->deleteLater();
        m_notifier = nullptr;
    }
    if (m_connection) {
        xcb_disconnect(m_connection);
        m_connection = nullptr;
    }
}

bool X11PickInput::grabButton(std::uint8_t button)
{
    constexpr std::uint16_t events = XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE;
    const auto grab = [&](std::uint16_t modifiers) {
        return xcb_grab_button_checked(m_connection, 0, m_root, events, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC,
                                       XCB_WINDOW_NONE, XCB_CURSOR_NONE, button, modifiers);
    };
    if (const PickReply<xcb_generic_error_t> refused(xcb_request_check(m_connection, grab(XCB_MOD_MASK_ANY))); !refused)
        return true;
    // Another program holds the button with some modifiers: every other set is taken one by one.
    QList<xcb_void_cookie_t> asked;
    for (const std::uint16_t set : modifierSets(0))
        asked.append(grab(set));
    bool granted = false;
    for (const xcb_void_cookie_t &cookie : asked) {
        const PickReply<xcb_generic_error_t> refused(xcb_request_check(m_connection, cookie));
        granted = granted || !refused;
    }
    return granted;
}

void X11PickInput::grabKeys()
{
    // The keyboard is held (synchronous) at each press until this side says whether the press goes on.
    const auto grab = [this](std::uint16_t modifiers, xcb_keycode_t key) {
        return xcb_grab_key_checked(m_connection, 0, m_root, modifiers, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_SYNC);
    };
    const QList<std::uint16_t> sets = modifierSets(XCB_MOD_MASK_1);
    QList<xcb_void_cookie_t> asked;
    for (const std::uint16_t set : sets)
        asked.append(grab(set, XCB_GRAB_ANY));
    QList<std::uint16_t> refusedSets;
    for (qsizetype i = 0; i < asked.size(); ++i) {
        if (const PickReply<xcb_generic_error_t> refused(xcb_request_check(m_connection, asked.at(i))); refused)
            refusedSets.append(sets.at(i));
    }
    // A set refused as a whole (another program's shortcut in it): each key of it that is free.
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    QList<xcb_void_cookie_t> single;
    for (const std::uint16_t set : refusedSets) {
        for (int key = setup->min_keycode; key <= setup->max_keycode; ++key)
            single.append(grab(set, static_cast<xcb_keycode_t>(key)));
    }
    for (const xcb_void_cookie_t &cookie : single)
        std::free(xcb_request_check(m_connection, cookie));
}

void X11PickInput::readKeyboardMapping()
{
    const xcb_setup_t *setup = xcb_get_setup(m_connection);
    m_firstKeycode = setup->min_keycode;
    const int count = setup->max_keycode - setup->min_keycode + 1;
    const PickReply<xcb_get_keyboard_mapping_reply_t> mapping(xcb_get_keyboard_mapping_reply(
        m_connection, xcb_get_keyboard_mapping(m_connection, setup->min_keycode, count), nullptr));
    m_keysyms.clear();
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return;
    const xcb_keysym_t *keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int key = 0; key < count && key * mapping->keysyms_per_keycode < length; ++key)
        m_keysyms.append(keysyms[key * mapping->keysyms_per_keycode]);
}

std::optional<QPoint> X11PickInput::pointer()
{
    if (!m_connection)
        return std::nullopt;
    const PickReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(m_connection, xcb_query_pointer(m_connection, m_root), nullptr));
    // Events read meanwhile wait in the connection's queue, where the socket no longer tells of them.
    QMetaObject::invokeMethod(this, &X11PickInput::readEvents, Qt::QueuedConnection);
    if (!reply || !reply->same_screen)
        return std::nullopt;
    return QPoint(reply->root_x, reply->root_y);
}

QColor X11PickInput::pixelAt(QPoint physical)
{
    if (!m_connection || physical.x() < 0 || physical.y() < 0)
        return QColor(Qt::black);
    const PickReply<xcb_get_image_reply_t> image(xcb_get_image_reply(
        m_connection,
        xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, m_root, static_cast<std::int16_t>(physical.x()),
                      static_cast<std::int16_t>(physical.y()), 1, 1, ~0u),
        nullptr));
    QMetaObject::invokeMethod(this, &X11PickInput::readEvents, Qt::QueuedConnection);
    if (!image || xcb_get_image_data_length(image.get()) * 8 < m_bitsPerPixel)
        return QColor(Qt::black);
    return pixelColor(xcb_get_image_data(image.get()), m_bitsPerPixel, m_leastSignificantFirst, m_masks[0], m_masks[1],
                      m_masks[2]);
}

void X11PickInput::readEvents()
{
    while (m_connection) {
        if (xcb_connection_has_error(m_connection)) {
            close();
            return;
        }
        xcb_generic_event_t *event = xcb_poll_for_event(m_connection);
        if (!event)
            return;
        handle(event);
        std::free(event);
    }
}

void X11PickInput::handle(const void *message)
{
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS: {
        const auto *press = static_cast<const xcb_button_press_event_t *>(message);
        // The grab ends at once: the release goes to the window under the pointer.
        xcb_ungrab_pointer(m_connection, press->time);
        xcb_flush(m_connection);
        if (press->detail == kPickButton)
            emit leftPressed(QPoint(press->root_x, press->root_y));
        else if (press->detail == kCancelButton)
            emit cancelled();
        return;
    }
    case XCB_KEY_PRESS: {
        const auto *press = static_cast<const xcb_key_press_event_t *>(message);
        const qsizetype index = qsizetype(press->detail) - m_firstKeycode;
        const KeyAction action = keyAction(index >= 0 && index < m_keysyms.size() ? m_keysyms.at(index) : 0);
        if (action == KeyAction::passOn) {
            // The press goes to the window with the focus as though it had never been grabbed.
            xcb_allow_events(m_connection, XCB_ALLOW_REPLAY_KEYBOARD, press->time);
        } else {
            // Kept; the grab ends at once, so the key's release goes on.
            xcb_ungrab_keyboard(m_connection, press->time);
        }
        xcb_flush(m_connection);
        if (action == KeyAction::cancel)
            emit cancelled();
        return;
    }
    case XCB_MAPPING_NOTIFY:
        readKeyboardMapping();
        return;
    default:
        return;
    }
}

} // namespace quorvel::host
