#include "app/ui/widgets/match_highlight_delegate.h"

#include "app/ui/theme/app_colors.h"

#include <QApplication>
#include <QPainter>

namespace quorvel::app {

MatchHighlightDelegate::Parts MatchHighlightDelegate::split(const QString &entry, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    const qsizetype at = needle.isEmpty() ? -1 : entry.toLower().indexOf(needle);
    // Lower-casing keeps the length of the text for all but a few letters; where it does not, nothing is marked.
    if (at < 0 || entry.toLower().size() != entry.size())
        return {entry, QString(), QString()};
    return {entry.left(at), entry.mid(at, needle.size()), entry.mid(at + needle.size())};
}

void MatchHighlightDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const Parts parts = split(index.data(Qt::DisplayRole).toString(), m_query);
    painter->save();
    QRect area = option.rect.adjusted(8, 0, -8, 0);
    QFont plain = option.font;
    QFont bold = plain;
    bold.setBold(true);
    const QColor text = option.palette.color(QPalette::Text);
    const auto draw = [&](const QString &piece, const QFont &font, const QColor &color) {
        if (piece.isEmpty() || area.width() <= 0)
            return;
        painter->setFont(font);
        painter->setPen(color);
        const QString shown = QFontMetrics(font).elidedText(piece, Qt::ElideRight, area.width());
        painter->drawText(area, Qt::AlignVCenter | Qt::AlignLeft, shown);
        area.setLeft(area.left() + QFontMetrics(font).horizontalAdvance(shown));
    };
    draw(parts.before, plain, text);
    draw(parts.match, bold, AppColors::matchHighlight());
    draw(parts.after, plain, text);
    painter->restore();
}

} // namespace quorvel::app
