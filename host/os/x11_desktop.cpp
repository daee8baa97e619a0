#include "host/os/x11_desktop.h"

#include <QAbstractNativeEventFilter>
#include <QGuiApplication>
#include <QSysInfo>

#include <xcb/res.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <utility>

namespace quorvel::host {

namespace {

struct FreeReply {
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeReply>;

// The longest property read, in 32-bit values (16 MB): room for a window's icon of 1024 pixels in several sizes.
constexpr std::uint32_t kMaxPropertyValues = 4 * 1024 * 1024;
constexpr int kMaxIconSide = 4096;
// _NET_WM_DESKTOP of a window shown on every workspace.
constexpr std::uint32_t kAllDesktops = 0xFFFFFFFF;
// _NET_ACTIVE_WINDOW's source: a request made for a direct action of the user, who asked to see the window.
constexpr std::uint32_t kSourceUserAction = 2;

// The best of the icon's sizes for size: the smallest at least that large, else the largest; not scaled.
QImage pickIcon(const QList<std::uint32_t> &values, int size)
{
    QImage best;
    qsizetype at = 0;
    while (at + 2 <= values.size()) {
        const std::uint32_t width = values.at(at);
        const std::uint32_t height = values.at(at + 1);
        at += 2;
        if (width == 0 || height == 0 || width > kMaxIconSide || height > kMaxIconSide ||
            qsizetype(width) * height > values.size() - at)
            break;
        const int w = static_cast<int>(width);
        const int h = static_cast<int>(height);
        const bool fits = std::min(w, h) >= size;
        const bool bestFits = !best.isNull() && std::min(best.width(), best.height()) >= size;
        const qint64 area = qint64(w) * h;
        const qint64 bestArea = qint64(best.width()) * best.height();
        bool better = best.isNull();
        if (!better && fits != bestFits)
            better = fits;
        else if (!better)
            better = fits ? area < bestArea : area > bestArea;
        if (better) {
            // Non-premultiplied ARGB, one 32-bit value a pixel, rows top to bottom.
            QImage image(w, h, QImage::Format_ARGB32);
            for (int y = 0; y < h; ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                for (int x = 0; x < w; ++x)
                    line[x] = values.at(at + qsizetype(y) * w + x);
            }
            best = image;
        }
        at += qsizetype(width) * height;
    }
    return best;
}

} // namespace

// Sees every event of the program's X connection as it is handled, and picks the root window's change of
// _NET_ACTIVE_WINDOW; the events go on to Qt untouched.
class X11Desktop::ActiveWindowFilter final : public QAbstractNativeEventFilter {
public:
    ActiveWindowFilter(Window root, std::uint32_t property, std::function<void()> changed)
        : m_root(root), m_property(property), m_changed(std::move(changed))
    {
    }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *) override
    {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto *event = static_cast<const xcb_generic_event_t *>(message);
        if ((event->response_type & ~0x80) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto *notify = static_cast<const xcb_property_notify_event_t *>(message);
        if (notify->window == m_root && notify->atom == m_property && m_changed)
            m_changed();
        return false;
    }

private:
    Window m_root;
    std::uint32_t m_property;
    std::function<void()> m_changed;
};

X11Desktop::X11Desktop() = default;
X11Desktop::~X11Desktop() = default;

bool X11Desktop::watchActiveWindow(std::function<void()> changed)
{
    m_activeWindowFilter.reset();
    if (!changed)
        return true;
    xcb_connection_t *x11 = connection();
    const Window rootWindow = x11 ? root(x11) : Window(XCB_WINDOW_NONE);
    if (rootWindow == XCB_WINDOW_NONE)
        return false;
    // The root window's property changes reach this connection only when it asked for them; Qt asks for them for
    // its own use, and the mask it set is kept whole. Asked before the atoms, so that both answers come in one wait.
    const auto asked = xcb_get_window_attributes(x11, rootWindow);
    if (!isAvailable()) {
        xcb_discard_reply(x11, asked.sequence);
        return false;
    }
    const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(x11, asked, nullptr));
    if (!attributes)
        return false;
    if (!(attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE)) {
        const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_change_window_attributes(x11, rootWindow, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(x11);
    }
    m_activeWindowFilter = std::make_unique<ActiveWindowFilter>(rootWindow, m_atoms->activeWindow, std::move(changed));
    qGuiApp->installNativeEventFilter(m_activeWindowFilter.get());
    return true;
}

xcb_connection_t *X11Desktop::connection() const
{
    if (!qGuiApp)
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

X11Desktop::Window X11Desktop::root(xcb_connection_t *connection) const
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    return screen ? screen->root : Window(XCB_WINDOW_NONE);
}

bool X11Desktop::internAtoms(xcb_connection_t *connection)
{
    if (m_atoms)
        return true;
    Atoms atoms;
    const std::pair<std::uint32_t Atoms::*, const char *> names[] = {
        {&Atoms::activeWindow, "_NET_ACTIVE_WINDOW"},
        {&Atoms::clientList, "_NET_CLIENT_LIST"},
        {&Atoms::clientListStacking, "_NET_CLIENT_LIST_STACKING"},
        {&Atoms::currentDesktop, "_NET_CURRENT_DESKTOP"},
        {&Atoms::wmDesktop, "_NET_WM_DESKTOP"},
        {&Atoms::wmPid, "_NET_WM_PID"},
        {&Atoms::wmName, "_NET_WM_NAME"},
        {&Atoms::wmIcon, "_NET_WM_ICON"},
        {&Atoms::utf8String, "UTF8_STRING"},
    };
    // Asked all together and then read: one wait for the server, not one for each name.
    std::array<xcb_intern_atom_cookie_t, std::size(names)> cookies;
    for (std::size_t i = 0; i < std::size(names); ++i)
        cookies[i] =
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(qstrlen(names[i].second)), names[i].second);
    for (std::size_t i = 0; i < std::size(names); ++i) {
        const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(connection, cookies[i], nullptr));
        atoms.*names[i].first = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }
    if (atoms.activeWindow == XCB_ATOM_NONE)
        return false;
    m_atoms = atoms;
    return true;
}

bool X11Desktop::isAvailable()
{
    xcb_connection_t *x11 = connection();
    return x11 && root(x11) != XCB_WINDOW_NONE && internAtoms(x11);
}

QList<std::uint32_t> X11Desktop::cardinals(Window window, std::uint32_t property, std::uint32_t type)
{
    QList<std::uint32_t> values;
    xcb_connection_t *x11 = connection();
    if (!x11 || window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return values;
    const auto cookie = xcb_get_property(x11, 0, window, property, type, 0, kMaxPropertyValues);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x11, cookie, nullptr));
    if (!reply || reply->type != type || reply->format != 32)
        return values;
    const auto *data = static_cast<const std::uint32_t *>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    values.reserve(count);
    for (int i = 0; i < count; ++i)
        values.append(data[i]);
    return values;
}

QByteArray X11Desktop::text(Window window, std::uint32_t property, std::uint32_t *type)
{
    xcb_connection_t *x11 = connection();
    if (!x11 || window == XCB_WINDOW_NONE || property == XCB_ATOM_NONE)
        return QByteArray();
    const auto cookie = xcb_get_property(x11, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 64 * 1024);
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(x11, cookie, nullptr));
    if (!reply || reply->format != 8)
        return QByteArray();
    if (type)
        *type = reply->type;
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

std::optional<X11Desktop::Window> X11Desktop::activeWindow()
{
    if (!isAvailable())
        return std::nullopt;
    const QList<std::uint32_t> active = cardinals(root(connection()), m_atoms->activeWindow, XCB_ATOM_WINDOW);
    if (active.isEmpty() || active.first() == XCB_WINDOW_NONE)
        return std::nullopt;
    return active.first();
}

QList<X11Desktop::Window> X11Desktop::clientsTopFirst()
{
    if (!isAvailable())
        return {};
    const Window rootWindow = root(connection());
    // The stacking list runs from the bottom up; without it, the list in the order the windows came.
    QList<std::uint32_t> clients = cardinals(rootWindow, m_atoms->clientListStacking, XCB_ATOM_WINDOW);
    if (clients.isEmpty())
        clients = cardinals(rootWindow, m_atoms->clientList, XCB_ATOM_WINDOW);
    std::reverse(clients.begin(), clients.end());
    return clients;
}

bool X11Desktop::belongsToAnotherWindow(Window window)
{
    if (!isAvailable())
        return false;
    const QList<std::uint32_t> owner = cardinals(window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return !owner.isEmpty() && owner.first() != XCB_WINDOW_NONE;
}

bool X11Desktop::isOnWorkspaceInView(Window window)
{
    if (!isAvailable())
        return false;
    const QList<std::uint32_t> desktop = cardinals(window, m_atoms->wmDesktop, XCB_ATOM_CARDINAL);
    const QList<std::uint32_t> current = cardinals(root(connection()), m_atoms->currentDesktop, XCB_ATOM_CARDINAL);
    if (desktop.isEmpty() || current.isEmpty())
        return true;
    return desktop.first() == kAllDesktops || desktop.first() == current.first();
}

qint64 X11Desktop::processId(Window window)
{
    if (!isAvailable())
        return 0;
    // A process id means something only on the machine the window's program runs on.
    QByteArray machine = text(window, XCB_ATOM_WM_CLIENT_MACHINE, nullptr);
    while (machine.endsWith('\0'))
        machine.chop(1);
    // Compared by the host's own name, so "studio" and "studio.example.org" are one machine.
    const QString local = QSysInfo::machineHostName().section(QLatin1Char('.'), 0, 0);
    const QString client = QString::fromLatin1(machine).section(QLatin1Char('.'), 0, 0);
    if (!client.isEmpty() && !local.isEmpty() && client.compare(local, Qt::CaseInsensitive) != 0)
        return 0;
    const QList<std::uint32_t> pid = cardinals(window, m_atoms->wmPid, XCB_ATOM_CARDINAL);
    if (!pid.isEmpty() && pid.first() != 0)
        return static_cast<qint64>(pid.first());
    // Programs that do not say (plain Xlib and Tk programs): the server knows the process at the client's end of a
    // local connection.
    return clientProcessId(connection(), window);
}

qint64 X11Desktop::clientProcessId(xcb_connection_t *connection, Window window)
{
    if (!m_hasClientIds) {
        m_hasClientIds = false;
        const xcb_query_extension_reply_t *extension = xcb_get_extension_data(connection, &xcb_res_id);
        if (extension && extension->present) {
            const Reply<xcb_res_query_version_reply_t> version(
                xcb_res_query_version_reply(connection, xcb_res_query_version(connection, 1, 2), nullptr));
            m_hasClientIds =
                version && (version->server_major > 1 || (version->server_major == 1 && version->server_minor >= 2));
        }
    }
    if (!*m_hasClientIds)
        return 0;
    const xcb_res_client_id_spec_t spec{window, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const Reply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &spec), nullptr));
    if (!reply)
        return 0;
    for (auto ids = xcb_res_query_client_ids_ids_iterator(reply.get()); ids.rem > 0;
         xcb_res_client_id_value_next(&ids)) {
        if (!(ids.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) ||
            xcb_res_client_id_value_value_length(ids.data) < 1)
            continue;
        const std::uint32_t pid = *xcb_res_client_id_value_value(ids.data);
        // The server answers -1 for a client whose process it cannot tell.
        if (pid != 0 && pid != std::uint32_t(-1))
            return static_cast<qint64>(pid);
    }
    return 0;
}

QString X11Desktop::className(Window window)
{
    if (!isAvailable())
        return QString();
    // Two texts, each ended by a NUL: the instance, then the class.
    const QList<QByteArray> parts = text(window, XCB_ATOM_WM_CLASS, nullptr).split('\0');
    const QByteArray instance = parts.value(0).trimmed();
    const QByteArray windowClass = parts.value(1).trimmed();
    return QString::fromLocal8Bit(windowClass.isEmpty() ? instance : windowClass);
}

QString X11Desktop::title(Window window)
{
    if (!isAvailable())
        return QString();
    std::uint32_t type = XCB_ATOM_NONE;
    QByteArray value = text(window, m_atoms->wmName, &type);
    if (!value.isEmpty() && type == m_atoms->utf8String)
        return QString::fromUtf8(value);
    value = text(window, XCB_ATOM_WM_NAME, &type);
    return type == m_atoms->utf8String ? QString::fromUtf8(value) : QString::fromLatin1(value);
}

QImage X11Desktop::icon(Window window, int size)
{
    if (!isAvailable())
        return QImage();
    return pickIcon(cardinals(window, m_atoms->wmIcon, XCB_ATOM_CARDINAL), size);
}

void X11Desktop::activate(Window window)
{
    if (!isAvailable() || window == XCB_WINDOW_NONE)
        return;
    xcb_connection_t *x11 = connection();
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = m_atoms->activeWindow;
    event.data.data32[0] = kSourceUserAction;
    event.data.data32[1] = XCB_CURRENT_TIME;
    event.data.data32[2] = activeWindow().value_or(XCB_WINDOW_NONE);
    xcb_send_event(x11, 0, root(x11), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char *>(&event));
    xcb_flush(x11);
}

} // namespace quorvel::host
