#include "app/ui/widgets/clamped_label.h"

#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace quorvel::app {

ClampedLabel::ClampedLabel(int maximumLines, QWidget *parent)
    : PlainLabel(parent), m_maximumLines(qMax(1, maximumLines))
{
    setWordWrap(true);
}

QStringList ClampedLabel::shownLines(int textWidth) const
{
    QString source = text();
    if (source.isEmpty())
        return {};
    // A line break in the text starts a new line, as a label shows it.
    source.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(source, font(), const_cast<ClampedLabel *>(this));
    QTextOption option(alignment());
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QList<std::pair<int, int>> ranges;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(qMax(1, textWidth));
        ranges.append({line.textStart(), line.textLength()});
    }
    layout.endLayout();

    const auto lineText = [&source](int start, int length) {
        QString text = source.mid(start, length);
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
            text.chop(1);
        return text;
    };
    QStringList lines;
    const int kept = qMin<qsizetype>(ranges.size(), m_maximumLines);
    for (int index = 0; index < kept; ++index)
        lines.append(lineText(ranges.at(index).first, ranges.at(index).second));
    if (ranges.size() > m_maximumLines) {
        // The last line holds as much of the rest as fits and ends in the ellipsis.
        QString rest = source.mid(ranges.at(kept - 1).first);
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        lines.last() = QFontMetrics(font(), this).elidedText(rest, Qt::ElideRight, qMax(1, textWidth));
    }
    return lines;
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
    const int width = PlainLabel::sizeHint().width();
    return {width, heightForWidth(width)};
}

QSize ClampedLabel::minimumSizeHint() const
{
    const int width = PlainLabel::minimumSizeHint().width();
    return {width, heightForWidth(width)};
}

void ClampedLabel::paintEvent(QPaintEvent *)
{
    const QRect area = textArea();
    const QStringList lines = shownLines(area.width());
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
