#include "host/window/window_drag_loop.h"

#include "host/os/display_info.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QWidget>

#include <qcoro/qcorosignal.h>

namespace quorvel::host {

WindowDragLoop::WindowDragLoop(QWidget &window, const DisplayInfo &display) : m_window(window), m_display(display)
{
}

WindowDragLoop::~WindowDragLoop()
{
    if (m_running)
        finish();
}

QCoro::Task<> WindowDragLoop::run()
{
    if (!m_running) {
        if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
            co_return;
        begin();
    }
    co_await qCoro(this, &WindowDragLoop::finished);
}

void WindowDragLoop::begin()
{
    if (QWidget *grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    const auto rect = m_display.windowRect(m_window);
    m_startRect = rect.value_or(m_window.geometry());
    m_startCursor = m_display.cursorPosition();
    m_running = true;
    QCoreApplication::instance()->installEventFilter(this);
}

void WindowDragLoop::follow()
{
    m_display.setWindowRect(m_window, m_startRect.translated(m_display.cursorPosition() - m_startCursor));
}

void WindowDragLoop::finish()
{
    m_running = false;
    QCoreApplication::instance()->removeEventFilter(this);
    emit finished();
}

bool WindowDragLoop::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_running)
        return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        follow();
        if (!(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton))
            finish();
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            follow();
            finish();
        }
        return false;
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace quorvel::host
