#include "app/ui/widgets/clamped_label.h"

#include "app/ui/widgets/elided_text_tips.h"

#include <QPainter>
#include <QStyle>

namespace quorvel::app {

ClampedLabel::ClampedLabel(int maximumLines, QWidget *parent)
    : PlainLabel(parent), m_maximumLines(qMax(1, maximumLines)), m_tips(new ElidedTextTips(this))
{
    setWordWrap(true);
}

const ElidedTextTips::Lines &ClampedLabel::fitted(int textWidth) const
{
    // Few widths are asked for in a row; more than this many means the label is being resized, so older ones go.
    constexpr qsizetype kWidthsKept = 8;
    if (m_fitted.font != font() || m_fitted.text != text() || m_fitted.byWidth.size() >= kWidthsKept) {
        m_fitted.byWidth.clear();
        m_fitted.text = text();
        m_fitted.font = font();
    }
    auto found = m_fitted.byWidth.find(textWidth);
    if (found == m_fitted.byWidth.end())
        found = m_fitted.byWidth.insert(textWidth,
                                        ElidedTextTips::fitLines(text(), font(), textWidth, m_maximumLines, this));
    return *found;
}

QStringList ClampedLabel::shownLines(int textWidth) const
{
    return fitted(textWidth).lines;
}

QString ClampedLabel::shownText() const
{
    return shownLines(textArea().width()).join(QLatin1Char('\n'));
}

int ClampedLabel::heightForWidth(int width) const
{
    return heightOfLines(int(shownLines(textWidthFor(width)).size()));
}

QSize ClampedLabel::sizeHint() const
{
    // The width a wrapping label asks for (80 average letters at most), from the lines it shows there.
    const QFontMetrics metrics(font(), this);
    const QMargins margins = contentsMargins();
    const int extra = margins.left() + margins.right() + 2 * margin();
    int widest = 0;
    for (const QString &line : shownLines(80 * metrics.averageCharWidth()))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    const int width = widest + extra;
    return {width, heightForWidth(width)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    // A text that does not fit is cut, so the label asks only for room for a few letters and the "…" however long
    // its words are: a long name never widens the row or the page it is in.
    const QMargins margins = contentsMargins();
    const int few = QFontMetrics(font(), this).horizontalAdvance(QStringLiteral("Wwww\u2026")) + margins.left() +
                    margins.right() + 2 * margin();
    const int own =
        QFontMetrics(font(), this).horizontalAdvance(text().left(8)) + margins.left() + margins.right() + 2 * margin();
    const int width = qMin(own, few);
    return {width, heightForWidth(width)};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    const QRect area = textArea();
    m_tips->clear();
    const ElidedTextTips::Lines &shown = fitted(area.width());
    m_tips->add(area, text(), shown.lines, shown.cut);
    const QStringList lines = shown.lines;
    if (lines.isEmpty())
        return;
    const QFontMetrics metrics(font(), this);
    const int block = metrics.lineSpacing() * int(lines.size() - 1) + metrics.height();
    int top = area.top();
    if (alignment() & Qt::AlignBottom)
        top = area.bottom() + 1 - block;
    else if (!(alignment() & Qt::AlignTop))
        top = area.top() + (area.height() - block) / 2;
    QPainter painter(this);
    painter.setFont(font());
    const int flags = int(alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignTop | Qt::TextSingleLine;
    for (const QString &line : lines) {
        style()->drawItemText(&painter, QRect(area.left(), top, area.width(), metrics.height()), flags, palette(),
                              isEnabled(), line, foregroundRole());
        top += metrics.lineSpacing();
    }
}

QRect ClampedLabel::textArea() const
{
    return contentsRect().adjusted(margin(), margin(), -margin(), -margin());
}

int ClampedLabel::textWidthFor(int width) const
{
    const QMargins margins = contentsMargins();
    return width - margins.left() - margins.right() - 2 * margin();
}

int ClampedLabel::heightOfLines(int lines) const
{
    const QFontMetrics metrics(font(), this);
    const QMargins margins = contentsMargins();
    return metrics.lineSpacing() * (qMax(1, lines) - 1) + metrics.height() + margins.top() + margins.bottom() +
           2 * margin();
}

} // namespace quorvel::app
