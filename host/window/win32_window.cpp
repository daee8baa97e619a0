#include "host/window/win32_window.h"

#include "host/os/display_info.h"
#include "host/os/x11_desktop.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>

namespace quorvel::host {

Win32Window::Win32Window(DisplayInfo &display) : QWidget(nullptr), m_display(display)
{
    // Posted, as a quit message is: whatever runs now finishes first.
    m_quit = [](int exitCode) {
        QTimer::singleShot(0, QCoreApplication::instance(), [exitCode] { QCoreApplication::exit(exitCode); });
    };
    // A tool window has no task bar button; it stays above normal windows and appears without
    // taking the focus from the window the user is working in.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // Every window of the program that takes the keyboard over this one is watched for when it goes: its own dialogs,
    // and the windows that belong to no other (the region capture's overlay, the eyedropper's).
    QCoreApplication::instance()->installEventFilter(this);
}

Win32Window::~Win32Window()
{
    destroyWindow();
}

bool Win32Window::create(const QString &title, const QPoint &origin, const QSize &size)
{
    destroyWindow();
    const unsigned dpi = m_display.dpiAt(origin);
    m_dpi = dpi == 0 ? 96 : dpi;
    const double scale = m_dpi / 96.0;
    const auto scaled = [scale](int value) { return static_cast<int>(value * scale); };
    setWindowTitle(title);
    m_display.setWindowRect(*this,
                            QRect(scaled(origin.x()), scaled(origin.y()), scaled(size.width()), scaled(size.height())));
    winId(); // the native window exists from here on, still hidden
    m_hasWindow = true;
    return onCreate();
}

void Win32Window::destroyWindow()
{
    if (!m_hasWindow || m_destroying)
        return;
    m_destroying = true;
    emit destroying();
    onDestroy();
    m_destroying = false;
    m_hasWindow = false;
    hide();
    if (m_quitOnClose && m_quit)
        m_quit(0);
}

void Win32Window::setChildContent(QWidget *child)
{
    m_child = child;
    if (!child)
        return;
    child->setParent(this);
    child->setGeometry(rect());
    child->show();
    child->setFocus();
}

void Win32Window::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_child)
        m_child->setGeometry(rect());
}

void Win32Window::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || !isActiveWindow() || !m_child)
        return;
    // The keyboard goes to the view, to the control inside it that last had the focus when there is one.
    QWidget *focus = focusWidget();
    if (!focus || (focus != m_child && !m_child->isAncestorOf(focus)))
        m_child->setFocus();
}

bool Win32Window::eventFilter(QObject *watched, QEvent *event)
{
    // A window over this one that goes while it holds the keyboard gives it back to this one, as the owner of a
    // closed window gets it back on Windows. Left alone, a window manager may give it to another program (openbox
    // does: it passes the keyboard on only to windows of the kinds a user works in, and this one is a tool window).
    // A window that goes after the user left it for another program takes nothing: it no longer holds the keyboard.
    if (event->type() == QEvent::Hide && watched != this && watched->isWidgetType() && isVisible() && !m_destroying) {
        const auto *window = static_cast<QWidget *>(watched);
        if (window->isWindow() && window->windowType() != Qt::Popup && window->windowType() != Qt::ToolTip &&
            QGuiApplication::focusWindow() && QGuiApplication::focusWindow() == window->windowHandle())
            giveKeyboardBack();
    }
    return QWidget::eventFilter(watched, event);
}

void Win32Window::giveKeyboardBack()
{
    if (!m_desktop)
        m_desktop = std::make_unique<X11Desktop>();
    // On X11 the window manager is asked in the user's name, as a pager asks: the user closed the window over this
    // one. openbox refuses an application's own request for half a second after the user's last key or click once it
    // has given the keyboard to another program.
    if (m_desktop->isAvailable())
        m_desktop->activate(static_cast<X11Desktop::Window>(winId()));
    else
        activateWindow();
}

} // namespace quorvel::host
