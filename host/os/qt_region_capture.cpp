#include "host/os/qt_region_capture.h"

#include "host/os/region_selection_overlay.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QScreen>

namespace quorvel::host {

QtRegionCapture::~QtRegionCapture()
{
    cancel();
}

QtRegionCapture::Desktop QtRegionCapture::grabScreens(const QList<QScreen *> &screens)
{
    QRect area;
    qreal ratio = 1.0;
    for (const QScreen *screen : screens) {
        area = area.united(screen->geometry());
        ratio = std::max(ratio, screen->devicePixelRatio());
    }
    QImage picture(area.size() * ratio, QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (QScreen *screen : screens) {
        const QRect place = screen->geometry().translated(-area.topLeft());
        const QRect target(place.topLeft() * ratio, place.size() * ratio);
        painter.drawPixmap(target, screen->grabWindow(0));
    }
    painter.end();
    picture.setDevicePixelRatio(ratio);
    return Desktop{picture, area};
}

bool QtRegionCapture::start(Done done)
{
    if (m_done)
        return false;
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (screens.isEmpty())
        return false;
    // The desktop is grabbed before anything of the capture is shown.
    Desktop desktop = grabScreens(screens);
    m_done = std::move(done);
    auto *overlay = new RegionSelectionOverlay(std::move(desktop.picture), desktop.area);
    m_overlay = overlay;
    QObject::connect(overlay, &RegionSelectionOverlay::picked, overlay,
                     [this, overlay](QRect region) { finish(overlay->pixelsOf(region)); });
    QObject::connect(overlay, &RegionSelectionOverlay::cancelled, overlay, [this] { finish(std::nullopt); });
    overlay->cover();
    return true;
}

void QtRegionCapture::finish(std::optional<QImage> pixels)
{
    if (RegionSelectionOverlay *overlay = m_overlay) {
        m_overlay = nullptr;
        QObject::disconnect(overlay, &RegionSelectionOverlay::picked, nullptr, nullptr);
        QObject::disconnect(overlay, &RegionSelectionOverlay::cancelled, nullptr, nullptr);
        overlay->hide();
        overlay->deleteLater();
    }
    if (const Done done = std::exchange(m_done, nullptr))
        done(std::move(pixels));
}

} // namespace quorvel::host
