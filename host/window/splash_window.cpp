#include "host/window/splash_window.h"

#include "engine/platform/long_work.h"
#include "host/window/popover_geometry.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace quorvel::host {

namespace {

const QString kLogoResource = QStringLiteral(":/assets/images/splash_logo.svg");

QImage loadLogo(int size)
{
    QSvgRenderer renderer(kLogoResource);
    if (!renderer.isValid())
        return QImage();
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

} // namespace

SplashWindow::Layout SplashWindow::computeLayout(const QSize &client, unsigned dpi)
{
    const auto r = [dpi](int value) { return PopoverGeometry::scaleToDpi(value, dpi); };
    const int width = client.width();
    const int height = client.height();
    Layout layout;
    layout.logo = QPoint((width - kLogoSize) / 2, (height - kLogoSize) / 2);
    layout.barHeight = std::max(2, r(3));
    int barWidth = width - 2 * r(40);
    barWidth = std::max(barWidth, r(160));
    barWidth = std::min(barWidth, width - 2 * r(20));
    layout.barWidth = std::max(barWidth, r(160));
    layout.barLeft = (width - layout.barWidth) / 2;
    layout.barTop = std::max(height - r(80), height / 2 + r(20));
    layout.segmentWidth = std::min(std::max(r(60), layout.barWidth / 3), layout.barWidth);
    layout.step = std::max(2, r(8));
    return layout;
}

SplashWindow::SplashWindow(QWidget *parent, std::function<unsigned()> dpi) : QWidget(parent), m_dpi(std::move(dpi))
{
    setObjectName(QStringLiteral("splash"));
    // Clicks pass through to the view beneath; every frame paints the whole area itself.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_NoSystemBackground);
    // The logo is drawn off the UI thread while the window comes up; the frames before it have none.
    connect(&m_logoWatcher, &QFutureWatcher<QImage>::finished, this, [this] {
        const Layout current = layout();
        update(logicalRect(QRect(current.logo, QSize(current.logoSize, current.logoSize))));
    });
    decodeLogo();
    m_timer.setInterval(kFrameIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &SplashWindow::advance);
    m_timer.start();
    fit();
    show();
}

void SplashWindow::decodeLogo()
{
    m_logoDecode = QtConcurrent::run(engine::longWorkPool(), loadLogo, kLogoSize);
    m_logoWatcher.setFuture(m_logoDecode);
}

void SplashWindow::takeLogo(bool wait)
{
    if (!m_logo.isNull())
        return;
    // A logo that could not be had is tried again, a frame later.
    if (!m_logoDecode.isValid())
        decodeLogo();
    if (!wait && !m_logoDecode.isFinished())
        return;
    m_logo = m_logoDecode.result();
    m_logoDecode = QFuture<QImage>();
}

void SplashWindow::fit()
{
    if (QWidget *parent = parentWidget())
        setGeometry(parent->rect());
    raise();
}

QSize SplashWindow::physicalSize() const
{
    return size() * devicePixelRatioF();
}

SplashWindow::Layout SplashWindow::layout() const
{
    return computeLayout(physicalSize(), m_dpi ? m_dpi() : PopoverGeometry::kDefaultDpi);
}

int SplashWindow::filledWidth(int barWidth, int done, int total)
{
    if (total <= 0 || done <= 0)
        return 0;
    return int(qint64(barWidth) * std::min(done, total) / total);
}

void SplashWindow::showProgress(const Progress &progress)
{
    m_progress = progress;
    // The bar moves only when the application reports: no frames of its own.
    m_timer.stop();
    update();
}

void SplashWindow::advance()
{
    const Layout current = layout();
    m_barOffset += current.step;
    if (m_barOffset > current.barWidth + current.segmentWidth)
        m_barOffset = -current.segmentWidth;
    // Only the bar's rows change: the rest of the splash is not drawn and sent to the screen again each frame.
    update(logicalRect(barRows(current)));
}

QRect SplashWindow::barRows(const Layout &layout) const
{
    return QRect(0, layout.barTop, physicalSize().width(), layout.barHeight);
}

QRect SplashWindow::logicalRect(const QRect &physical) const
{
    const qreal ratio = devicePixelRatioF();
    // Rounded outwards, and a pixel more on each side for the antialiased edges.
    return QRectF(QPointF(physical.topLeft()) / ratio, QSizeF(physical.size()) / ratio)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QImage SplashWindow::render()
{
    const QSize size = physicalSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    takeLogo(true);
    QPainter painter(&image);
    paint(painter, size);
    return image;
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    takeLogo(false);
    QPainter painter(this);
    const qreal ratio = devicePixelRatioF();
    painter.scale(1.0 / ratio, 1.0 / ratio);
    paint(painter, physicalSize());
    if (!m_painted) {
        m_painted = true;
        emit firstPainted();
    }
}

void SplashWindow::paint(QPainter &painter, const QSize &size)
{
    const Layout current = computeLayout(size, m_dpi ? m_dpi() : PopoverGeometry::kDefaultDpi);
    painter.fillRect(QRect(QPoint(0, 0), size), QColor::fromRgb(kBackground));
    if (!m_logo.isNull())
        painter.drawImage(QRect(current.logo, QSize(current.logoSize, current.logoSize)), m_logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const qreal radius = current.barHeight / 2.0;
    painter.setBrush(QColor::fromRgb(kTrack));
    painter.drawRoundedRect(QRect(current.barLeft, current.barTop, current.barWidth, current.barHeight), radius,
                            radius);
    painter.setBrush(QColor::fromRgb(kSegment));
    if (!m_progress) {
        painter.drawRoundedRect(
            QRect(current.barLeft + m_barOffset, current.barTop, current.segmentWidth, current.barHeight), radius,
            radius);
        return;
    }
    const int filled = filledWidth(current.barWidth, m_progress->done, m_progress->total);
    if (filled > 0)
        painter.drawRoundedRect(QRect(current.barLeft, current.barTop, filled, current.barHeight), radius, radius);
    paintProgressText(painter, size, current);
}

void SplashWindow::paintProgressText(QPainter &painter, const QSize &size, const Layout &layout)
{
    const auto r = [this](int value) {
        return PopoverGeometry::scaleToDpi(value, m_dpi ? m_dpi() : PopoverGeometry::kDefaultDpi);
    };
    // Above the bar, each wrapped onto more lines where it must: the title, and below it the line that says how far
    // the work has come. They may reach further out than the bar, as far as the bar's least margin.
    QFont title = font();
    title.setPixelSize(r(15));
    title.setWeight(QFont::DemiBold);
    QFont detail = font();
    detail.setPixelSize(r(12));
    const int flags = Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap;
    const int margin = r(20);
    const QRect column(margin, 0, std::max(layout.barWidth, size.width() - 2 * margin), layout.barTop - r(12));
    const int detailHeight = QFontMetrics(detail).boundingRect(column, flags, m_progress->detail).height();
    const QRect detailRect = column;
    const QRect titleRect = column.adjusted(0, 0, 0, -(detailHeight + r(4)));
    painter.setFont(title);
    painter.setPen(QColor::fromRgb(kSegment));
    painter.drawText(titleRect, flags, m_progress->title);
    painter.setFont(detail);
    painter.setPen(QColor::fromRgb(kDetail));
    painter.drawText(detailRect, flags, m_progress->detail);
}

} // namespace quorvel::host
