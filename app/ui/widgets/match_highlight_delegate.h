#pragma once

#include "app/ui/widgets/name_item_delegate.h"

namespace quorvel::app {

// Draws a suggestion with the first occurrence of the typed text in bold green. The suggestion is a text from outside
// (an earlier order's description): each of its pieces is drawn as a name is shown (UnicodeText::shownIsolated), so
// no direction control turns it nor the pieces beside it, and the row is cut with "…" where it ends, the whole text then in its tool tip.
class MatchHighlightDelegate : public NameItemDelegate {
    Q_OBJECT
public:
    struct Parts {
        QString before;
        QString match;
        QString after;
    };
    // Splits `entry` at the first occurrence of the trimmed, lower-cased query in its lower-cased form, keeping the
    // entry's own letters; all of it in `before` when the query is empty or absent.
    static Parts split(const QString &entry, const QString &query);

    // One piece as a row draws it: its text as handed to the painter, where it starts and whether it is the match.
    struct ShownPiece {
        QString text;
        int left = 0;
        bool match = false;
    };
    struct Shown {
        QList<ShownPiece> pieces;
        // The row's room ended before the entry did: the last piece ends in "…".
        bool cut = false;
    };
    // The pieces of the entry as a row of the option's rectangle draws them, on one line, left to right.
    Shown shownPieces(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    using NameItemDelegate::NameItemDelegate;
    void setQuery(const QString &query) { m_query = query; }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

private:
    QString m_query;
};

} // namespace quorvel::app
