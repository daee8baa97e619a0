#include "app/ui/widgets/match_highlight_delegate.h"

#include "app/core/unicode_text.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/widgets/text_label.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <utility>

namespace quorvel::app {

namespace {
constexpr int kTextInset = 8;

QRect textArea(const QStyleOptionViewItem &option)
{
    return option.rect.adjusted(kTextInset, 0, -kTextInset, 0);
}
} // namespace

MatchHighlightDelegate::Parts MatchHighlightDelegate::split(const QString &entry, const QString &query)
{
    const QString needle = query.trimmed().toLower();
    const qsizetype at = needle.isEmpty() ? -1 : entry.toLower().indexOf(needle);
    // Lower-casing keeps the length of the text for all but a few letters; where it does not, nothing is marked.
    if (at < 0 || entry.toLower().size() != entry.size())
        return {entry, QString(), QString()};
    return {entry.left(at), entry.mid(at, needle.size()), entry.mid(at + needle.size())};
}

MatchHighlightDelegate::Shown MatchHighlightDelegate::shownPieces(const QStyleOptionViewItem &option,
                                                                  const QModelIndex &index) const
{
    const Parts parts = split(UnicodeText::onOneLine(index.data(Qt::DisplayRole).toString()), m_query);
    const QRect area = textArea(option);
    QFont bold = option.font;
    bold.setBold(true);
    Shown shown;
    int left = area.left();
    const std::pair<QString, bool> inOrder[] = {{parts.before, false}, {parts.match, true}, {parts.after, false}};
    for (const auto &[piece, match] : inOrder) {
        if (piece.isEmpty())
            continue;
        const QFont &font = match ? bold : option.font;
        const QFontMetrics metrics(font, option.widget);
        const int room = area.right() + 1 - left;
        QString text = UnicodeText::shownIsolated(piece);
        if (metrics.horizontalAdvance(text) > room) {
            // The rest of the row is too narrow for this piece: as much of it as fits, isolated, then the "…".
            shown.cut = true;
            text = room > 0 ? ElidedTextTips::fitLines(piece, font, room, 1, option.widget).lines.value(0) : QString();
            if (!text.isEmpty())
                shown.pieces.append({text, left, match});
            break;
        }
        shown.pieces.append({text, left, match});
        left += metrics.horizontalAdvance(text);
    }
    return shown;
}

void MatchHighlightDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem background = option;
    initStyleOption(&background, index);
    background.text.clear();
    QStyle *style = option.widget ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, option.widget);

    const QRect area = textArea(option);
    QFont bold = option.font;
    bold.setBold(true);
    // The green reads on the suggestion list's rows (SuggestionPopup): the white list and its selected row, the
    // darker of the two.
    const QColor match = AppColors::readableVariant(AppColors::matchHighlight(), AppColors::suggestionSelection(),
                                                    AppColors::kTextContrast);
    painter->save();
    for (const ShownPiece &piece : shownPieces(option, index).pieces) {
        painter->setFont(piece.match ? bold : option.font);
        painter->setPen(piece.match ? match : option.palette.color(QPalette::Text));
        painter->drawText(QRect(piece.left, area.top(), area.right() + 1 - piece.left, area.height()),
                          Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, piece.text);
    }
    painter->restore();
}

bool MatchHighlightDelegate::helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                                       const QModelIndex &index)
{
    if (event->type() == QEvent::ToolTip && view && index.isValid() && shownPieces(option, index).cut) {
        QToolTip::showText(event->globalPos(), nameToolTip(index.data(Qt::DisplayRole).toString()), view->viewport(),
                           option.rect);
        return true;
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

} // namespace quorvel::app
