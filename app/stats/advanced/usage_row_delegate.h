#pragma once

#include "app/ui/widgets/elided_text_tips.h"

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>

namespace quorvel::app {

// Draws a row of the app-usage list (UsageListModel): on a background tinted with the row's colour, the mark
// (UsageLegendIcon), the name, the time and the share. The time and the share keep their width; the name takes the
// rest, cut with "…" on one line when it needs more and shown whole as the tool tip over it. Every row has the same
// height, so a view lays the list out without asking the rows, and draws only those in view; a name is cut once for a
// width and kept until the width changes.
class UsageRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The room below each row, and inside it around its contents and between them.
    static constexpr int kRowGap = 4;
    static constexpr int kPaddingX = 10;
    static constexpr int kPaddingY = 6;
    static constexpr int kSpacing = 8;

    explicit UsageRowDelegate(QObject *parent = nullptr);

    // A row's height with the gap below it.
    int rowHeight() const;
    // Where a row of the option's rectangle draws its mark and its name.
    QRect legendRect(const QRect &row) const;
    QRect nameRect(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    // The name as a row of the option's rectangle draws it.
    ElidedTextTips::Lines shownName(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QRect rowRect(const QRect &item) const;
    QFont m_nameFont;
    QFont m_textFont;
    // The names cut for m_cutWidth, by their whole text.
    mutable QHash<QString, ElidedTextTips::Lines> m_cut;
    mutable int m_cutWidth = -1;
};

} // namespace quorvel::app
