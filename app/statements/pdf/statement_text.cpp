#include "app/statements/pdf/statement_text.h"

#include "app/core/unicode_text.h"
#include "app/statements/pdf/printable_text.h"

#include <QPainter>
#include <QTextCharFormat>
#include <QTextOption>

#include <algorithm>

namespace quorvel::app {

namespace {

const QChar kEllipsis(0x2026);

std::unique_ptr<QTextLayout> textLayout(const QString &text, const QFont &font, Qt::Alignment alignment,
                                        const QList<PrintableText::Range> &otherFaces = {})
{
    auto layout = std::make_unique<QTextLayout>(text, font);
    if (!otherFaces.isEmpty()) {
        QList<QTextLayout::FormatRange> ranges;
        for (const PrintableText::Range &range : otherFaces) {
            if (range.start + range.length > text.size())
                continue;
            QTextCharFormat format;
            format.setFont(PrintableText::faceOf(range, font));
            ranges.append({int(range.start), int(range.length), format});
        }
        layout->setFormats(ranges);
    }
    QTextOption option(alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setUseDesignMetrics(true);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    return layout;
}

// A layout of `text` as the font's face prints it, what the face lacks set in the faces that draw it.
std::unique_ptr<QTextLayout> printedLayout(const QString &text, const QFont &font, Qt::Alignment alignment)
{
    const PrintableText::Printed printed = PrintableText::forFace(text, font);
    return textLayout(printed.text, font, alignment, printed.otherFaces);
}

// The width of the ellipsis as a line of the font prints it.
double ellipsisWidth(const QFont &font)
{
    const std::unique_ptr<QTextLayout> layout = textLayout(QString(kEllipsis), font, Qt::AlignLeft);
    layout->beginLayout();
    QTextLine line = layout->createLine();
    line.setLineWidth(1.0e6);
    layout->endLayout();
    return line.naturalTextWidth();
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

} // namespace

StatementText::StatementText(const QString &text, const QFont &font, double width, int maxLines,
                             Qt::Alignment alignment, Overflow overflow)
{
    const PrintableText::Printed printed = PrintableText::forFace(UnicodeText::withLineSeparators(text), font);
    const QString &source = printed.text;
    m_layout = textLayout(source, font, alignment, printed.otherFaces);
    if (layOut(width, maxLines) || overflow == Overflow::Cut)
        return;

    // The last line keeps what fits before the ellipsis; should the ellipsis still not fit beside it, one letter
    // after another goes.
    const std::unique_ptr<QTextLayout> whole = std::move(m_layout);
    const QTextLine last = whole->lineAt(whole->lineCount() - 1);
    const double room = width - ellipsisWidth(font);
    int end = last.xToCursor(last.cursorToX(last.textStart()) + room, QTextLine::CursorOnCharacter);
    for (;;) {
        QString shown = source.left(end);
        while (!shown.isEmpty() && shown.back().isSpace())
            shown.chop(1);
        m_layout = printedLayout(UnicodeText::shownIsolated(shown) + kEllipsis, font, alignment);
        if (layOut(width, maxLines) || end <= last.textStart())
            break;
        end = whole->previousCursorPosition(end);
    }
}

StatementText StatementText::withWholeEnd(const QString &head, const QString &end, const QFont &font, double width,
                                          int maxLines, Qt::Alignment alignment)
{
    StatementText whole(head + end, font, width, 0, alignment);
    if (maxLines <= 0 || whole.lineCount() <= maxLines)
        return whole;
    // The longest start of the head (in whole characters) that fits with the ellipsis and the end, found by halving;
    // a head longer than the lines could hold at a point a character is not tried.
    const QString printedHead = PrintableText::forFace(UnicodeText::onOneLine(head), font).text;
    const QList<qsizetype> marks = UnicodeText::graphemeBoundaries(printedHead);
    const auto shown = [&](qsizetype count) {
        QString kept = printedHead.left(marks.at(count));
        while (!kept.isEmpty() && kept.back().isSpace())
            kept.chop(1);
        return UnicodeText::shownIsolated(kept) + kEllipsis + end;
    };
    const auto fits = [&](qsizetype count) {
        StatementText text(shown(count), font, width, 0, alignment);
        return text.lineCount() <= maxLines;
    };
    qsizetype fitting = 0;
    qsizetype tooMany = std::min<qsizetype>(marks.size() - 1, qsizetype(maxLines * width) + 1);
    while (tooMany - fitting > 1) {
        const qsizetype middle = (fitting + tooMany) / 2;
        if (fits(middle))
            fitting = middle;
        else
            tooMany = middle;
    }
    return StatementText(shown(fitting), font, width, maxLines, alignment);
}

StatementText::~StatementText() = default;
StatementText::StatementText(StatementText &&) noexcept = default;
StatementText &StatementText::operator=(StatementText &&) noexcept = default;

bool StatementText::layOut(double width, int maxLines)
{
    m_layout->beginLayout();
    double y = 0.0;
    m_naturalWidth = 0.0;
    int end = 0;
    for (int count = 0; maxLines <= 0 || count < maxLines; ++count) {
        QTextLine line = m_layout->createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0.0, y));
        y += line.height();
        m_naturalWidth = std::max(m_naturalWidth, line.naturalTextWidth());
        end = line.textStart() + line.textLength();
    }
    m_layout->endLayout();
    m_height = y;
    const QString laidOut = m_layout->text();
    return isBlank(QStringView(laidOut).mid(end));
}

int StatementText::lineCount() const
{
    return m_layout->lineCount();
}

void StatementText::draw(QPainter &painter, QPointF topLeft) const
{
    m_layout->draw(&painter, topLeft);
}

} // namespace quorvel::app
