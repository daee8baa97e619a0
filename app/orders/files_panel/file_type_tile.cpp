#include "app/orders/files_panel/file_type_tile.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"

#include <QFontMetrics>
#include <QPainter>

namespace quorvel::app {

void FileTypeTile::paint(QPainter &painter, const QRect &box, const QString &label, qreal radius)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(AppColors::faintWhite(0.24), 1));
    painter.setBrush(AppColors::tileBackground());
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    const QFont font = AppFonts::dmSans(label.size() > 3 ? 8 : 10, QFont::Bold);
    painter.setFont(font);
    painter.setPen(AppColors::secondaryTextOnDark());
    painter.drawText(box.adjusted(2, 0, -2, 0), Qt::AlignCenter,
                     QFontMetrics(font).elidedText(label, Qt::ElideRight, box.width() - 4));
    painter.restore();
}

} // namespace quorvel::app
