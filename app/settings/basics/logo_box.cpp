#include "app/settings/basics/logo_box.h"

#include "app/l10n/s.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "engine/platform/picture_file.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>

namespace quorvel::app {

namespace {
constexpr int kInset = 8;
constexpr int kLogoIconSize = 22;
} // namespace

LogoBox::LogoBox(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("logoBox"));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(S::current().optionsadd_logo());
    setFixedHeight(kHeight);
}

void LogoBox::showLogo(const std::optional<QString> &path)
{
    const bool exists = path && QFileInfo(*path).isFile();
    if (path == m_path && exists == !m_logo.isNull())
        return;
    m_path = path;
    m_logo = QPixmap();
    if (exists) {
        // The stored logo is 800 px wide; it is read at the size the box shows.
        engine::PictureFile file(*path);
        QImageReader &reader = file.reader();
        const QSize size = reader.size();
        const qreal ratio = devicePixelRatioF();
        if (size.isValid()) {
            const QSize room(qRound((width() - 2 * kInset) * ratio), qRound((kHeight - 2 * kInset) * ratio));
            reader.setScaledSize(size.scaled(room.expandedTo(QSize(1, 1)), Qt::KeepAspectRatio));
        }
        const QImage image = reader.read();
        if (!image.isNull()) {
            m_logo = QPixmap::fromImage(image);
            m_logo.setDevicePixelRatio(ratio);
        }
    }
    update();
}

QSize LogoBox::sizeHint() const
{
    return {200, kHeight};
}

void LogoBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), AppMetrics::kMediumRadius, AppMetrics::kMediumRadius);
    painter.fillPath(box, AppColors::sheetBackground());
    const QRectF room = QRectF(rect()).adjusted(kInset, kInset, -kInset, -kInset);
    if (!m_logo.isNull()) {
        const QSizeF shown = m_logo.deviceIndependentSize().scaled(room.size(), Qt::KeepAspectRatio);
        painter.drawPixmap(QRectF(room.center() - QPointF(shown.width() / 2, shown.height() / 2), shown), m_logo,
                           QRectF(m_logo.rect()));
        return;
    }
    const QString text = S::current().optionsadd_logo();
    painter.setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Medium));
    const int textWidth = painter.fontMetrics().horizontalAdvance(text);
    const int total = kLogoIconSize + 8 + textWidth;
    const int left = (width() - total) / 2;
    painter.drawPixmap(
        left, (height() - kLogoIconSize) / 2,
        AppIcons::pixmap(AppIcon::CameraAlt, AppColors::sheetHint(), kLogoIconSize, devicePixelRatioF()));
    painter.setPen(AppColors::sheetText());
    painter.drawText(QRect(left + kLogoIconSize + 8, 0, textWidth + 2, height()), Qt::AlignVCenter | Qt::AlignLeft,
                     text);
}

} // namespace quorvel::app
