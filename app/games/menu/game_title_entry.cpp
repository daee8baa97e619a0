#include "app/games/menu/game_title_entry.h"

#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace quorvel::app {

namespace {

// The shadow: the text in black at 54 %, blurred by a small box blur run twice, which is close to a Gaussian blur
// of the given radius at this size.
QImage blurredShadow(const QString &text, const QFont &font, const QSize &size, int blur)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(QColor(0, 0, 0, 138));
        painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignCenter, text);
    }
    const int radius = std::max(1, blur / 2);
    for (int pass = 0; pass < 2; ++pass) {
        QImage source = image;
        for (int y = 0; y < image.height(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                int alpha = 0;
                int count = 0;
                for (int dy = -radius; dy <= radius; ++dy) {
                    const int sy = y + dy;
                    if (sy < 0 || sy >= image.height())
                        continue;
                    const auto *row = reinterpret_cast<const QRgb *>(source.constScanLine(sy));
                    for (int dx = -radius; dx <= radius; ++dx) {
                        const int sx = x + dx;
                        if (sx < 0 || sx >= image.width())
                            continue;
                        alpha += qAlpha(row[sx]);
                        ++count;
                    }
                }
                line[x] = qRgba(0, 0, 0, count ? alpha / count : 0);
            }
        }
    }
    return image;
}

} // namespace

GameTitleEntry::GameTitleEntry(const QString &title, QWidget *parent) : QWidget(parent), m_title(title)
{
    setFont(AppFonts::pixelifySans(kTitlePixels));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

QSize GameTitleEntry::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_title) + 2 * kShadowBlur, metrics.height() + kShadowOffset);
}

QSize GameTitleEntry::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void GameTitleEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRect textArea(0, 0, width() - kShadowOffset, height() - kShadowOffset);
    if (m_shadow.size() != textArea.size())
        m_shadow = blurredShadow(m_title, font(), textArea.size(), kShadowBlur);
    painter.drawImage(QPoint(kShadowOffset, kShadowOffset), m_shadow);
    painter.setFont(font());
    painter.setPen(m_pressed ? QColor(255, 255, 255, 200) : QColor(Qt::white));
    painter.drawText(textArea, Qt::AlignCenter, m_title);
}

void GameTitleEntry::mousePressEvent(QMouseEvent *event)
{
    m_pressed = event->button() == Qt::LeftButton;
    update();
    event->accept();
}

void GameTitleEntry::mouseReleaseEvent(QMouseEvent *event)
{
    const bool inside = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    event->accept();
    if (inside)
        emit tapped();
}

} // namespace quorvel::app
