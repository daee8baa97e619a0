#include "host/os/qt_screen_eyedropper.h"

#include "host/host_log.h"

#include <QCursor>
#include <QGuiApplication>
#include <QLineF>
#include <QPixmap>
#include <QScreen>

#include <algorithm>

namespace quorvel::host {

namespace {

void log(const char *text)
{
    HostLog::write(QStringLiteral("[Eyedropper] ") + QLatin1String(text) + QLatin1Char('\n'));
}

} // namespace

QtScreenEyedropper::~QtScreenEyedropper()
{
    cancel();
}

QImage QtScreenEyedropper::grabScreen(QScreen *screen)
{
    QImage picture = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
    const int width = screen->geometry().width();
    // Whatever ratio the grab came with, it covers the screen's logical width.
    picture.setDevicePixelRatio(width > 0 && !picture.isNull() ? qreal(picture.width()) / width : 1.0);
    return picture;
}

bool QtScreenEyedropper::start(Done done)
{
    if (m_done)
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    log("Start");
    // Every screen is grabbed before anything of the pick is shown.
    QList<QImage> grabs;
    for (QScreen *screen : screens)
        grabs.append(grabScreen(screen));
    m_done = std::move(done);
    const QPoint cursor = QCursor::pos();
    QScreen *underPointer = QGuiApplication::screenAt(cursor);
    if (!underPointer)
        underPointer = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen() : screens.first();
    for (qsizetype i = 0; i < screens.size(); ++i) {
        auto *overlay = new EyedropperOverlay(screens[i], grabs[i]);
        m_overlays.append(overlay);
        QObject::connect(overlay, &EyedropperOverlay::pointerMoved, overlay, [this](QPointF at) { follow(at); });
        QObject::connect(overlay, &EyedropperOverlay::leftPressed, overlay, [this](QPointF at) { pickAt(at); });
        QObject::connect(overlay, &EyedropperOverlay::cancelled, overlay, [this] {
            if (m_done)
                log("Cancel");
            finish(std::nullopt);
        });
        QObject::connect(overlay, &EyedropperOverlay::inputRefused, overlay, [this] {
            log("Input grab failed");
            finish(std::nullopt);
        });
    }
    for (qsizetype i = 0; i < screens.size(); ++i)
        m_overlays[i]->cover(screens[i] == underPointer);
    follow(cursor);
    return true;
}

void QtScreenEyedropper::cancel()
{
    finish(std::nullopt);
}

QList<EyedropperOverlay *> QtScreenEyedropper::overlays() const
{
    QList<EyedropperOverlay *> overlays;
    for (const QPointer<EyedropperOverlay> &overlay : m_overlays)
        if (overlay)
            overlays.append(overlay);
    return overlays;
}

EyedropperOverlay *QtScreenEyedropper::overlayAt(QPointF global) const
{
    EyedropperOverlay *nearest = nullptr;
    qreal nearestDistance = 0;
    for (EyedropperOverlay *overlay : overlays()) {
        const QRectF area = overlay->geometry();
        if (area.contains(global))
            return overlay;
        // Between screens of different shapes the point is on none: the nearest one answers.
        const QPointF inside(std::clamp(global.x(), area.left(), area.right()),
                             std::clamp(global.y(), area.top(), area.bottom()));
        const qreal distance = QLineF(global, inside).length();
        if (!nearest || distance < nearestDistance) {
            nearest = overlay;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void QtScreenEyedropper::follow(QPointF global)
{
    const EyedropperOverlay *under = overlayAt(global);
    for (EyedropperOverlay *overlay : overlays())
        overlay->setPointer(overlay == under ? std::optional<QPointF>(overlay->mapFromGlobal(global)) : std::nullopt);
}

void QtScreenEyedropper::pickAt(QPointF global)
{
    const EyedropperOverlay *under = overlayAt(global);
    if (!m_done || !under)
        return;
    log("Finish with color");
    finish(under->colorAt(under->mapFromGlobal(global)));
}

void QtScreenEyedropper::finish(std::optional<QColor> color)
{
    for (const QPointer<EyedropperOverlay> &overlay : std::exchange(m_overlays, {})) {
        if (!overlay)
            continue;
        QObject::disconnect(overlay, nullptr, nullptr, nullptr);
        overlay->hide();
        overlay->deleteLater();
    }
    if (const Done done = std::exchange(m_done, nullptr))
        done(std::move(color));
}

} // namespace quorvel::host
