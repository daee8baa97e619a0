#include "app/ui/widgets/name_item_delegate.h"

#include "app/ui/widgets/text_label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

namespace quorvel::app {

namespace {
QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

NameItemDelegate::NameItemDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

int NameItemDelegate::textWidth(const QStyleOptionViewItem &entry) const
{
    // The row less the style's margin on each side of the text, the icon and the room kept at the right. (A style
    // sheet's style answers the text's own size for its place, so the place is not asked of the style.)
    const int margin = styleOf(entry)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, entry.widget) + 1;
    int width = entry.rect.width() - 2 * margin - trailingRoom();
    if (entry.features & QStyleOptionViewItem::HasDecoration)
        width -= entry.decorationSize.width() + 2 * margin;
    return width;
}

ElidedTextTips::Lines NameItemDelegate::shownText(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    return ElidedTextTips::fitLines(entry.text, entry.font, textWidth(entry), 1, entry.widget);
}

void NameItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    entry.text = ElidedTextTips::fitLines(entry.text, entry.font, textWidth(entry), 1, entry.widget).lines.value(0);
    entry.textElideMode = Qt::ElideNone;
    styleOf(option)->drawControl(QStyle::CE_ItemViewItem, &entry, painter, option.widget);
}

QSize NameItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // A size the item names itself stands; else the height of a row of text, and for the width what is drawn around
    // one letter of it.
    if (const QVariant size = index.data(Qt::SizeHintRole); size.isValid())
        return size.toSize();
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    entry.text = entry.text.left(1);
    const QSize size = styleOf(option)->sizeFromContents(QStyle::CT_ItemViewItem, &entry, QSize(), option.widget);
    return {size.width() + trailingRoom(), size.height()};
}

bool NameItemDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && view && index.isValid() && shownText(option, index).cut) {
        QToolTip::showText(event->globalPos(), nameToolTip(index.data(Qt::DisplayRole).toString()), view->viewport(),
                           option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace quorvel::app
