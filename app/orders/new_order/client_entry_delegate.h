#pragma once

#include <QStyledItemDelegate>

namespace quorvel::app {

// An entry of the client drop-down: the client's name and, to its right, the average rating as five amber stars
// (a small progress indicator until the entry's rating has arrived under kRatingRole).
class ClientEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRatingRole = Qt::UserRole + 1;
    static constexpr int kStarSize = 14;

    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace quorvel::app
