#include "app/ui/widgets/elided_text_tips.h"

#include "app/core/unicode_text.h"
#include "app/ui/widgets/text_label.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QTextLayout>
#include <QToolTip>
#include <QWidget>

namespace quorvel::app {

namespace {
// A cut text as the font's metrics give it: the elision keeps the direction controls of the part it left out after
// the "…", where they would turn it; without them, the line ends in the "…".
QString withoutControlsAfterTheEllipsis(const QString &elided)
{
    qsizetype end = elided.size();
    while (end > 0 && elided.at(end - 1).category() == QChar::Other_Format)
        --end;
    if (end == elided.size() || end == 0 || (elided.at(end - 1) != QChar(0x2026) && elided.at(end - 1) != u'.'))
        return elided;
    return elided.left(end);
}

// A line as drawn: a name without its direction controls (UnicodeText::shownIsolated), and the ellipsis of a
// cut line after the name's isolate, where the name cannot move it.
QString shownLine(const QString &line, bool cut)
{
    if (cut) {
        for (const QString ellipsis : {QStringLiteral("\u2026"), QStringLiteral("...")}) {
            if (line.endsWith(ellipsis))
                return UnicodeText::shownIsolated(line.chopped(ellipsis.size())) + ellipsis;
        }
    }
    return UnicodeText::shownIsolated(line);
}
} // namespace

ElidedTextTips::ElidedTextTips(QWidget *widget) : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
}

ElidedTextTips::Lines ElidedTextTips::fitLines(const QString &text, const QFont &font, int width, int maximumLines,
                                               const QPaintDevice *device)
{
    if (text.isEmpty())
        return {};
    maximumLines = qMax(1, maximumLines);
    width = qMax(1, width);
    const auto layOut = [&](const QString &source) {
        QTextLayout layout(source, font, device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        QList<std::pair<int, int>> ranges;
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid() && ranges.size() <= maximumLines;
             line = layout.createLine()) {
            line.setLineWidth(width);
            ranges.append({line.textStart(), line.textLength()});
        }
        layout.endLayout();
        return ranges;
    };
    // Only what the lines can hold is laid out, never the whole of a 10 kB text for a line or three: first the part
    // that lines of letters half as wide as the font's average would hold, then, for a text of narrower characters,
    // the part they hold if every character that shows takes a pixel at least, and the whole text only when even
    // that leaves the lines short (characters that take no room). A part is enough once it makes one line more than
    // are shown: the shown ones then end where they would in the whole text.
    const int average = qMax(1, QFontMetrics(font, device).averageCharWidth());
    const qsizetype perLine[] = {qsizetype(2 * width / average + 16), qsizetype(width + 16)};
    QString source;
    QList<std::pair<int, int>> ranges;
    bool partial = false;
    for (const qsizetype characters : perLine) {
        const qsizetype part = (maximumLines + 1) * characters;
        if (text.size() <= part + 8)
            break;
        // A line break in the text starts a new line, as a label shows it; the part is taken without its last
        // character, which the cut may have split.
        const QString head = UnicodeText::withLineSeparators(text.left(part + 8));
        const QList<qsizetype> marks = UnicodeText::graphemeBoundaries(head);
        source = head.left(marks.at(marks.size() - 2));
        ranges = layOut(source);
        if (ranges.size() > maximumLines) {
            partial = true;
            break;
        }
    }
    if (!partial) {
        source = UnicodeText::withLineSeparators(text);
        ranges = layOut(source);
    }

    const auto lineText = [&source](int start, int length) {
        QString text = source.mid(start, length);
        while (!text.isEmpty() && (text.back().isSpace() || text.back() == QChar::LineSeparator))
            text.chop(1);
        return text;
    };
    Lines fitted;
    const int kept = qMin<qsizetype>(ranges.size(), maximumLines);
    for (int index = 0; index < kept; ++index)
        fitted.lines.append(lineText(ranges.at(index).first, ranges.at(index).second));
    if (ranges.size() > maximumLines) {
        // The last line holds as much of the rest as fits and ends in the ellipsis; no more of the rest than one line
        // can hold is measured.
        const qsizetype restStart = ranges.at(kept - 1).first;
        QString rest = source.mid(restStart, perLine[1]);
        const bool restShortened = restStart + rest.size() < source.size();
        if (restShortened) {
            const QList<qsizetype> marks = UnicodeText::graphemeBoundaries(rest);
            rest.truncate(marks.at(marks.size() - 2));
        }
        rest.replace(QChar::LineSeparator, QLatin1Char(' '));
        fitted.lines.last() =
            withoutControlsAfterTheEllipsis(QFontMetrics(font, device).elidedText(rest, Qt::ElideRight, width));
        fitted.cut = fitted.lines.last() != rest || restShortened || partial;
    }
    for (int index = 0; index < fitted.lines.size(); ++index)
        fitted.lines[index] = shownLine(fitted.lines.at(index), fitted.cut && index == fitted.lines.size() - 1);
    return fitted;
}

void ElidedTextTips::clear()
{
    m_places.clear();
}

QStringList ElidedTextTips::fit(const QString &text, const QFont &font, const QRect &area, int maximumLines)
{
    const Lines fitted = fitLines(text, font, area.width(), maximumLines, m_widget);
    add(area, text, fitted.lines, fitted.cut);
    return fitted.lines;
}

QString ElidedTextTips::fitLine(const QString &text, const QFont &font, const QRect &area)
{
    return fit(text, font, area, 1).value(0);
}

void ElidedTextTips::add(const QRect &area, const QString &wholeText, const QStringList &shownLines, bool cut)
{
    m_places.append({area, wholeText, shownLines, cut});
}

const ElidedTextTips::Place *ElidedTextTips::placeOf(const QString &wholeText) const
{
    for (const Place &place : m_places) {
        if (place.wholeText == wholeText)
            return &place;
    }
    return nullptr;
}

const ElidedTextTips::Place *ElidedTextTips::cutPlaceAt(const QPoint &point) const
{
    for (const Place &place : m_places) {
        if (place.cut && place.area.contains(point))
            return &place;
    }
    return nullptr;
}

QString ElidedTextTips::wholeTextAt(const QPoint &point) const
{
    const Place *place = cutPlaceAt(point);
    return place ? place->wholeText : QString();
}

bool ElidedTextTips::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_widget || event->type() != QEvent::ToolTip)
        return QObject::eventFilter(watched, event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const Place *place = cutPlaceAt(help->pos());
    if (!place)
        return false;
    // A tip takes the style sheet of the widget it is shown for, and a label's own sheet (its colour on a transparent
    // ground) would style the tip too: it is shown for the nearest widget up from this one that has no sheet of its
    // own, and so looks like every other tip of the window. Kept while the pointer stays over the place.
    QWidget *owner = m_widget;
    while (!owner->styleSheet().isEmpty() && owner->parentWidget())
        owner = owner->parentWidget();
    const QRect area(m_widget->mapTo(owner, place->area.topLeft()), place->area.size());
    QToolTip::showText(help->globalPos(), nameToolTip(place->wholeText), owner, area);
    return true;
}

} // namespace quorvel::app
