#include "host/os/qt_tray_icon.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cmath>

namespace quorvel::host {

namespace {

// The toolkit's own class of the window an XEmbed notification area docks.
constexpr char kEmbeddedIconClass[] = "QSystemTrayIconSys";

// The window an X event of the structure kinds is about, or none for any other event.
xcb_window_t structureEventWindow(const xcb_generic_event_t *event)
{
    switch (event->response_type & ~0x80) {
    case XCB_REPARENT_NOTIFY:
        return reinterpret_cast<const xcb_reparent_notify_event_t *>(event)->window;
    case XCB_MAP_NOTIFY:
        return reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
    case XCB_UNMAP_NOTIFY:
        return reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window;
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t *>(event)->window;
    default:
        return XCB_WINDOW_NONE;
    }
}

bool isMapOrReparent(const xcb_generic_event_t *event)
{
    const int type = event->response_type & ~0x80;
    return type == XCB_MAP_NOTIFY || type == XCB_REPARENT_NOTIFY;
}

} // namespace

QtTrayIcon::QtTrayIcon() = default;

QtTrayIcon::~QtTrayIcon()
{
    if (m_watching)
        QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool QtTrayIcon::add(const QIcon &icon, const QString &toolTip, QMenu *menu)
{
    // Shown even without a notification area: the toolkit docks the icon once one appears.
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            switch (reason) {
            case QSystemTrayIcon::Trigger:
                emit activated(Activation::Click);
                break;
            case QSystemTrayIcon::DoubleClick:
                emit activated(Activation::DoubleClick);
                break;
            case QSystemTrayIcon::Context:
                emit activated(Activation::Context);
                break;
            default:
                break;
            }
        });
    }
    if (!m_watching && QGuiApplication::platformName() == QLatin1String("xcb")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        m_watching = true;
    }
    m_icon->setIcon(icon);
    m_icon->setToolTip(toolTip);
    m_icon->setContextMenu(menu);
    m_icon->show();
    checkGeometry();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void QtTrayIcon::setIcon(const QIcon &icon)
{
    if (m_icon)
        m_icon->setIcon(icon);
}

void QtTrayIcon::remove()
{
    if (!m_icon)
        return;
    m_icon->hide();
    m_icon->setContextMenu(nullptr);
    checkGeometry();
}

QWidget *QtTrayIcon::embeddedWindow() const
{
    if (!m_embedded) {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window->inherits(kEmbeddedIconClass)) {
                m_embedded = window;
                break;
            }
        }
    }
    return m_embedded;
}

QRect QtTrayIcon::geometry() const
{
    if (!m_icon || !m_icon->isVisible())
        return QRect();
    // Until the notification area has docked the window, the toolkit tells the place it made the window at.
    if (embeddedWindow() && !m_docked)
        return QRect();
    const QRect logical = m_icon->geometry();
    if (logical.isEmpty())
        return QRect();
    const QScreen *screen = QGuiApplication::screenAt(logical.center());
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QRect(static_cast<int>(std::lround(logical.x() * ratio)), static_cast<int>(std::lround(logical.y() * ratio)),
                 static_cast<int>(std::lround(logical.width() * ratio)),
                 static_cast<int>(std::lround(logical.height() * ratio)));
}

bool QtTrayIcon::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t" || m_checkQueued)
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    const xcb_window_t window = structureEventWindow(event);
    if (window == XCB_WINDOW_NONE)
        return false;
    // The window is looked for again only when one of ours is mapped or docked; other events count only when they
    // are about it.
    const QWidget *embedded = m_embedded ? m_embedded.data() : (isMapOrReparent(event) ? embeddedWindow() : nullptr);
    if (!embedded || embedded->internalWinId() != window)
        return false;
    queueCheck();
    return false;
}

bool QtTrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    const bool ofTheWindow = watched == m_watchedWindow && type == QEvent::Expose;
    const bool ofTheWidget = watched == m_filteredWidget && (type == QEvent::Move || type == QEvent::Resize ||
                                                             type == QEvent::Show || type == QEvent::Hide);
    if (ofTheWindow || ofTheWidget)
        queueCheck();
    return TrayIcon::eventFilter(watched, event);
}

void QtTrayIcon::queueCheck()
{
    if (m_checkQueued)
        return;
    // Once, after the toolkit has handled this event and those that came with it.
    m_checkQueued = true;
    QMetaObject::invokeMethod(this, &QtTrayIcon::checkGeometry, Qt::QueuedConnection);
}

void QtTrayIcon::checkGeometry()
{
    m_checkQueued = false;
    if (QWidget *embedded = embeddedWindow()) {
        if (embedded != m_filteredWidget) {
            embedded->installEventFilter(this);
            m_filteredWidget = embedded;
        }
        if (embedded->windowHandle() != m_watchedWindow) {
            // A new native window (the toolkit makes one for each notification area that appears) is docked anew.
            m_watchedWindow = embedded->windowHandle();
            m_docked = false;
            if (m_watchedWindow)
                m_watchedWindow->installEventFilter(this);
        }
        // Docked from its first frame on, until the toolkit hides it (the notification area went away). A window
        // covered whole by another one may count as not exposed while the icon is still there.
        if (!embedded->isVisible())
            m_docked = false;
        else if (m_watchedWindow && m_watchedWindow->isExposed())
            m_docked = true;
    }
    const QRect now = geometry();
    if (now == m_toldGeometry)
        return;
    m_toldGeometry = now;
    emit geometryChanged();
}

} // namespace quorvel::host
