#include "app/orders/new_order/client_entry_delegate.h"

#include "app/orders/new_order/client_rating_display.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/widgets/star_rating.h"

#include <QPainter>

namespace quorvel::app {

void ClientEntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const int starsWidth = StarRating::width(kStarSize);
    const QRect stars(option.rect.right() - 8 - starsWidth, option.rect.center().y() - kStarSize / 2, starsWidth,
                      kStarSize);
    // The whole row as usual, its name cut short of the stars.
    NameItemDelegate::paint(painter, option, index);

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
    QSize size = NameItemDelegate::sizeHint(option, index);
    size.setHeight(std::max(size.height(), 30));
    return size;
}

int ClientEntryDelegate::trailingRoom() const
{
    // The stars and the gaps on either side of them.
    return StarRating::width(kStarSize) + 16;
}

} // namespace quorvel::app
