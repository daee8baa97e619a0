#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QObject>
#include <QPoint>

#include <cstdint>
#include <optional>

class QSocketNotifier;
struct xcb_connection_t;

namespace quorvel::host {

// The input of an eyedropper pick on an X server, on a connection of its own, and the pixels of the live screen.
//
// The X server has no hooks that see an event and then pass it on; what it has are passive grabs on the root window,
// which it checks before any window below, and a key grab that may hand its key back to the windows (a replay). So:
// - the left and the right button are grabbed whatever modifiers are held: a left press picks, a right press
//   cancels; neither reaches a window. Their releases do: the grab ends at the press;
// - every key pressed without Alt is grabbed: Escape cancels, the Alt and F10 keys themselves are handed back, every
//   other key press is kept from the windows. Keys pressed with Alt held are not grabbed, nor is any key release;
// - the middle button, the wheel and the other buttons are not grabbed, and reach the windows as they would, and so
//   do the pointer's moves: where the pointer is, is asked of the server (pointer()).
// Grabs that another program already holds on the root window (a window manager's shortcuts) stay theirs: those
// combinations reach that program. The connection's end releases every grab.
class X11PickInput : public QObject {
    Q_OBJECT
public:
    // What a key pressed without Alt does during a pick.
    enum class KeyAction { keep, cancel, passOn };

    // `display` names the X server (the DISPLAY form); empty: no server.
    explicit X11PickInput(QByteArray display, QObject *parent = nullptr);
    ~X11PickInput() override;

    // Connects and takes the buttons and keys; false, with nothing taken, when the server cannot be reached or will not
    // give this connection the left button anywhere.
    bool open();
    // Releases every grab and leaves the server; nothing more is told.
    void close();
    // Where the pointer stands on the screen, in physical pixels; none when it is on another X screen or the server
    // does not answer.
    std::optional<QPoint> pointer();
    // The colour the screen shows now at a physical pixel, read from the X server; black when it cannot be read.
    QColor pixelAt(QPoint physical);

    // The colour of one pixel of an image the X server sent: `bitsPerPixel` bits (8, 16, 24 or 32) in the server's
    // byte order, each component where its mask says.
    static QColor pixelColor(const std::uint8_t *data, int bitsPerPixel, bool leastSignificantFirst,
                             std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);
    // What a key with this key symbol (its first, unshifted one) does when pressed without Alt.
    static KeyAction keyAction(std::uint32_t keysym);
    // Every set of the eight modifier bits that holds none of `excluded`, the empty set first.
    static QList<std::uint16_t> modifierSets(std::uint16_t excluded);

signals:
    // The left button went down at this physical pixel of the screen.
    void leftPressed(QPoint physical);
    // The right button or Escape.
    void cancelled();

private:
    // Grabs `button` on the root window with every modifier set; false when no set was granted.
    bool grabButton(std::uint8_t button);
    void grabKeys();
    void readKeyboardMapping();
    void readEvents();
    void handle(const void *event);

    QByteArray m_display;
    xcb_connection_t *m_connection = nullptr;
    std::uint32_t m_root = 0;
    QSocketNotifier *m_notifier = nullptr;
    // The first key symbol of each key code from m_firstKeycode on.
    std::uint8_t m_firstKeycode = 0;
    QList<std::uint32_t> m_keysyms;
    // The root window's pixel format.
    int m_bitsPerPixel = 32;
    bool m_leastSignificantFirst = true;
    std::uint32_t m_masks[3] = {0xFF0000, 0x00FF00, 0x0000FF};
};

} // namespace quorvel::host
