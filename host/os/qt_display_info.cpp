#include "host/os/qt_display_info.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace quorvel::host {

namespace {

QRect scaled(const QRect &rect, double factor)
{
    return QRect(static_cast<int>(std::lround(rect.x() * factor)), static_cast<int>(std::lround(rect.y() * factor)),
                 static_cast<int>(std::lround(rect.width() * factor)),
                 static_cast<int>(std::lround(rect.height() * factor)));
}

unsigned dpiOfScreen(const QScreen *screen)
{
    if (!screen)
        return 0;
    return static_cast<unsigned>(std::lround(screen->logicalDotsPerInch() * screen->devicePixelRatio()));
}

QScreen *screenOf(const QWidget &window)
{
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

double ratioOf(const QWidget &window)
{
    const QScreen *screen = screenOf(window);
    return screen ? screen->devicePixelRatio() : 1.0;
}

} // namespace

QList<QRect> QtDisplayInfo::workAreas() const
{
    QList<QRect> areas;
    for (const QScreen *screen : QGuiApplication::screens())
        areas.append(scaled(screen->availableGeometry(), screen->devicePixelRatio()));
    return areas;
}

QRect QtDisplayInfo::primaryWorkArea() const
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? scaled(screen->availableGeometry(), screen->devicePixelRatio()) : QRect();
}

unsigned QtDisplayInfo::dpiAt(const QPoint &point) const
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        if (scaled(screen->geometry(), screen->devicePixelRatio()).contains(point))
            return dpiOfScreen(screen);
    }
    return dpiOfScreen(QGuiApplication::primaryScreen());
}

unsigned QtDisplayInfo::dpiOf(const QWidget &window) const
{
    return dpiOfScreen(screenOf(window));
}

QPoint QtDisplayInfo::cursorPosition() const
{
    const QPoint position = QCursor::pos();
    const QScreen *screen = QGuiApplication::screenAt(position);
    const double ratio = screen ? screen->devicePixelRatio() : 1.0;
    return QPoint(static_cast<int>(std::lround(position.x() * ratio)),
                  static_cast<int>(std::lround(position.y() * ratio)));
}

std::optional<QRect> QtDisplayInfo::windowRect(const QWidget &window) const
{
    return scaled(window.geometry(), ratioOf(window));
}

void QtDisplayInfo::setWindowRect(QWidget &window, const QRect &rect) const
{
    window.setGeometry(scaled(rect, 1.0 / ratioOf(window)));
}

} // namespace quorvel::host
