#include "app/tools/text_cleaner/long_text_field.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>
#include <span>

namespace quorvel::app {

namespace {

// A carriage return before a line feed goes: a field takes the pair as one line break.
QString withoutReturnsBeforeFeeds(QString text)
{
    return text.contains(u'\r') ? text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")) : text;
}

// Where a line of the field may break without reading on: white space, but for the no-break spaces.
bool breaksRun(QChar c)
{
    const char16_t u = c.unicode();
    if (u == 0x00A0 || u == 0x2007 || u == 0x202F)
        return false;
    return u == u' ' || u == u'\n' || c.isSpace();
}

// A character that a field gives back as another one.
bool changesInAField(QChar c)
{
    switch (c.unicode()) {
    case u'\r':
    case 0x2028:
    case 0x2029:
    case 0xFDD0:
    case 0xFDD1:
    case 0x00A0:
        return true;
    default:
        return false;
    }
}

// What a field gives back for each character it holds, one for one; a text that needs no change is not copied.
QString asPlainText(QString text)
{
    const auto first = std::find_if(std::as_const(text).begin(), std::as_const(text).end(), changesInAField);
    if (first == std::as_const(text).end())
        return text;
    const qsizetype from = first - std::as_const(text).begin();
    for (QChar &c : std::span<QChar>(text.data() + from, text.size() - from)) {
        if (changesInAField(c))
            c = c == QChar(0x00A0) ? u' ' : u'\n';
    }
    return text;
}

} // namespace

LongTextField::LongTextField(QWidget *parent) : QPlainTextEdit(parent)
{
    connect(document(), &QTextDocument::contentsChange, this, [this](int from, int removed, int added) {
        if (!m_showing)
            applyEdit(from, removed, added);
    });
}

QString LongTextField::text() const
{
    return m_cut ? m_whole : toPlainText();
}

void LongTextField::setText(const QString &text)
{
    show(text);
}

qsizetype LongTextField::shownLength() const
{
    return document()->characterCount() - 1;
}

qsizetype LongTextField::wholeLength() const
{
    return m_cut ? m_whole.size() : shownLength();
}

qsizetype LongTextField::shownLengthOf(QStringView text)
{
    qsizetype cost = 0;
    qsizetype run = 0;
    qsizetype shown = 0;
    const qsizetype end = std::min(text.size(), kShownLength);
    for (; shown < end; ++shown) {
        const QChar c = text[shown];
        run = breaksRun(c) ? 0 : run + 1;
        const bool lineBreak = c == u'\n' || c == u'\r' || c == QChar(0x2028) || c == QChar(0x2029);
        cost += lineBreak ? kLineBreakCost : 1 + run / kRunCostStep;
        if (cost > kShownLength)
            break;
    }
    if (shown < text.size() && shown > 0 && text[shown - 1].isHighSurrogate())
        --shown;
    return shown;
}

QString LongTextField::asFieldText(const QString &text)
{
    return asPlainText(withoutReturnsBeforeFeeds(text));
}

void LongTextField::show(QString text)
{
    qsizetype shown = shownLengthOf(text);
    if (shown < text.size()) {
        text = withoutReturnsBeforeFeeds(std::move(text));
        shown = shownLengthOf(text);
    }
    const bool wasCut = m_cut;
    // The whole text is in place before the field's notices of the change go out: whoever reads the text then reads
    // all of it.
    m_cut = shown < text.size();
    const QString shownText = m_cut ? text.first(shown) : text;
    m_whole = m_cut ? asPlainText(std::move(text)) : QString();
    m_showing = true;
    setPlainText(shownText);
    m_showing = false;
    m_shown = static_cast<int>(shownLength());
    if (m_cut || wasCut)
        emit cutChanged();
}

std::pair<qsizetype, qsizetype> LongTextField::wholeRange(int from, int end, int shown) const
{
    // An insertion at the end of the shown text goes after the hidden rest, and a range over everything shown takes
    // the rest too; any other range of the shown text is where it is shown.
    if (from == shown)
        return {m_whole.size(), m_whole.size()};
    if (from == 0 && end == shown)
        return {0, m_whole.size()};
    return {from, end};
}

void LongTextField::applyEdit(int from, int removed, int added)
{
    const int shownBefore = m_shown;
    m_shown = static_cast<int>(shownLength());
    if (!m_cut)
        return;
    // Nothing shown is left (the field was cleared, or everything in it taken away): nothing hidden stays either.
    if (m_shown == 0) {
        m_cut = false;
        m_whole.clear();
        emit cutChanged();
        return;
    }
    // Qt may count the document's last paragraph end in both numbers; the shown text holds neither.
    const QString shownText = document()->toRawText();
    from = std::min(from, shownBefore);
    const int end = std::min(from + removed, shownBefore);
    added = std::clamp(added, 0, static_cast<int>(shownText.size()) - from);
    const auto [wholeFrom, wholeEnd] = wholeRange(from, end, shownBefore);
    const qsizetype wholeBefore = m_whole.size();
    m_whole.replace(wholeFrom, wholeEnd - wholeFrom, asPlainText(shownText.mid(from, added)));
    m_cut = m_whole.size() > m_shown;
    if (!m_cut)
        m_whole.clear();
    if (!m_cut || m_whole.size() != wholeBefore)
        emit cutChanged();
}

void LongTextField::insertFromMimeData(const QMimeData *source)
{
    if (isReadOnly() || !source || !source->hasText())
        return QPlainTextEdit::insertFromMimeData(source);
    // The text is read once: nothing below looks at `source` again, whatever the clipboard does meanwhile.
    QString pasted = source->text();
    const QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const int shown = static_cast<int>(shownLength());
    const QString whole = m_cut ? m_whole : document()->toRawText();
    if (!m_cut && shown - (end - start) + pasted.size() <= kShownLength) {
        const QString after = whole.first(start) + pasted + whole.sliced(end);
        if (shownLengthOf(after) == after.size()) {
            insertPlainText(pasted);
            ensureCursorVisible();
            return;
        }
    }
    const auto [wholeStart, wholeEnd] =
        m_cut ? wholeRange(start, end, shown) : std::pair<qsizetype, qsizetype>(start, end);
    pasted = withoutReturnsBeforeFeeds(std::move(pasted));
    // Pasted over everything (the usual paste into an empty field), the text is taken as it is, without a copy.
    show(wholeStart == 0 && wholeEnd == whole.size() ? std::move(pasted)
                                                     : whole.first(wholeStart) + pasted + whole.sliced(wholeEnd));
    moveCursor(QTextCursor::End);
}

QMimeData *LongTextField::createMimeDataFromSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!m_cut || cursor.selectionStart() != 0 || cursor.selectionEnd() != shownLength())
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(text());
    return data;
}

} // namespace quorvel::app
