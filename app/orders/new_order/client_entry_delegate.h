#pragma once

#include "app/ui/widgets/name_item_delegate.h"

namespace quorvel::app {

// An entry of the client drop-down: the client's name and, to its right, the average rating as five amber stars
// (a small progress indicator until the entry's rating has arrived under kRatingRole, an error mark when it failed).
// The name is cut short of the stars and isolated as every name of a list (NameItemDelegate).
class ClientEntryDelegate : public NameItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRatingRole = Qt::UserRole + 1;
    // True when the entry's rating could not be read: a small red error mark stands in for the stars.
    static constexpr int kRatingFailedRole = Qt::UserRole + 2;
    static constexpr int kStarSize = 14;

    using NameItemDelegate::NameItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    int trailingRoom() const override;
};

} // namespace quorvel::app
