#pragma once

#include "app/ui/widgets/elided_text_tips.h"

#include <QStyledItemDelegate>

namespace quorvel::app {

// An entry of a list of names from outside (a drop-down's clients or orders): the name on one line, without its
// direction controls (UnicodeText::shownIsolated), cut with "…" to the row's width and shown whole as the tool
// tip over a row that cut it. A name asks for no width of its own, so a long one never widens the list: the list is
// as wide as its box lets it be.
class NameItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit NameItemDelegate(QObject *parent = nullptr);

    // The entry's text as a row of the option's rectangle draws it.
    ElidedTextTips::Lines shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

protected:
    // The room at a row's right end that its text leaves to what a subclass draws there.
    virtual int trailingRoom() const { return 0; }

private:
    int textWidth(const QStyleOptionViewItem &entry) const;
};

} // namespace quorvel::app
