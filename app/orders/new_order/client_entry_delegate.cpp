#include "app/orders/new_order/client_entry_delegate.h"

#include "app/orders/new_order/client_rating_display.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/star_rating.h"

#include <QApplication>
#include <QPainter>

namespace quorvel::app {

void ClientEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    const int starsWidth = StarRating::width(kStarSize);
    const QRect stars(option.rect.right() - 8 - starsWidth, option.rect.center().y() - kStarSize / 2, starsWidth,
                      kStarSize);
    // The whole row as usual, its name cut short of the stars.
    const int nameWidth = stars.left() - 8 - option.rect.left() - 12;
    entry.text = entry.fontMetrics.elidedText(entry.text, Qt::ElideRight, nameWidth);
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, option.widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QVariant rating = index.data(kRatingRole);
    if (rating.isValid())
        StarRating::paint(*painter, stars, rating.toDouble());
    else if (index.data(kRatingFailedRole).toBool())
        AppIcons::paint(*painter, QRectF(stars.topLeft(), QSizeF(kStarSize, kStarSize)), AppIcon::Error,
                        AppColors::errorRed());
    else
        ClientRatingDisplay::paintProgress(*painter, QRectF(stars.topLeft(), QSizeF(kStarSize, kStarSize)), 0);
    painter->restore();
}

QSize ClientEntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    size.setWidth(size.width() + StarRating::width(kStarSize) + 24);
    size.setHeight(std::max(size.height(), 30));
    return size;
}

} // namespace quorvel::app
