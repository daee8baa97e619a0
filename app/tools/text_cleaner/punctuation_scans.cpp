#include "app/tools/text_cleaner/punctuation_scans.h"

#include "app/tools/text_cleaner/character_classes.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <utility>

namespace quorvel::app::typography_rules {

namespace {

constexpr QChar kOpeningQuote(0x201E);
constexpr QChar kClosingQuote(0x201D);

qsizetype endOfBlanks(const QString &text, qsizetype at)
{
    while (at < text.size() && isBlank(text[at]))
        ++at;
    return at;
}

// The first line terminator of `run`, or a null character when it holds none or line breaks are not kept.
QChar keptBreak(QStringView run, bool keepBreaks)
{
    if (keepBreaks) {
        for (const QChar c : run)
            if (isLineTerminator(c))
                return c;
    }
    return QChar();
}

// spaceOrBreak's one character: a space, or the run's first line terminator while line breaks are kept.
QChar spaceOrBreakCharacter(QStringView run, bool keepBreaks)
{
    const QChar kept = keptBreak(run, keepBreaks);
    return kept.isNull() ? QChar(u' ') : kept;
}

// The marks a rule stands on, each character tested against them as quickly as a table look-up.
class MarkSet {
public:
    explicit MarkSet(QStringView marks)
    {
        for (const QChar mark : marks) {
            if (mark.unicode() < m_ascii.size())
                m_ascii[mark.unicode()] = true;
            else
                m_others.append(mark);
        }
    }
    bool contains(QChar c) const
    {
        if (c.unicode() < m_ascii.size())
            return m_ascii[c.unicode()];
        return std::find(m_others.cbegin(), m_others.cend(), c) != m_others.cend();
    }

private:
    std::array<bool, 128> m_ascii{};
    QVarLengthArray<QChar, 4> m_others;
};

// A text being rewritten: the stretches the rule leaves as they are are copied whole, when the next change comes.
// When nothing changed, the result is the text itself.
class Rewriting {
public:
    explicit Rewriting(const QString &text) : m_text(text) {}

    // The text up to `at` copied, and `piece` put after it.
    template <typename Piece> void put(qsizetype at, const Piece &piece)
    {
        copyUpTo(at);
        m_out += piece;
    }
    // The text up to `at` copied, and the text from `at` to `to` left out.
    void skip(qsizetype at, qsizetype to)
    {
        if (to == at)
            return;
        copyUpTo(at);
        m_copied = to;
    }
    // The white space from `at` to `to` taken out as appendWithoutBlanks takes it: left out, or while line breaks are
    // kept and it holds one, its first line terminator in its place.
    void takeBlanks(qsizetype at, qsizetype to, bool keepBreaks)
    {
        if (to == at)
            return;
        const QChar kept = keptBreak(QStringView(m_text).sliced(at, to - at), keepBreaks);
        if (kept.isNull()) {
            skip(at, to);
        } else if (to - at > 1 || m_text[at] != kept) {
            put(at, kept);
            m_copied = to;
        }
    }
    QString result()
    {
        if (!m_changed)
            return m_text;
        copyUpTo(m_text.size());
        return std::move(m_out);
    }

private:
    void copyUpTo(qsizetype at)
    {
        if (!m_changed) {
            m_changed = true;
            m_out.reserve(m_text.size() + m_text.size() / 4);
        }
        m_out.append(m_text.constData() + m_copied, at - m_copied);
        m_copied = at;
    }

    const QString &m_text;
    QString m_out;
    qsizetype m_copied = 0;
    bool m_changed = false;
};

} // namespace

QString spaceOrBreak(QStringView run, const QString &instead, bool keepBreaks)
{
    const QChar kept = keptBreak(run, keepBreaks);
    return kept.isNull() ? instead : QString(kept);
}

void appendWithoutBlanks(QString &out, QStringView text, bool keepBreaks)
{
    qsizetype at = 0;
    while (at < text.size()) {
        if (!isBlank(text[at])) {
            out += text[at++];
            continue;
        }
        const qsizetype start = at;
        while (at < text.size() && isBlank(text[at]))
            ++at;
        const QChar kept = keptBreak(text.sliced(start, at - start), keepBreaks);
        if (!kept.isNull())
            out += kept;
    }
}

QString spacedAfterMarks(const QString &text, QStringView marks, bool (*next)(QChar),
                         const QList<qsizetype> &joinedDots)
{
    const MarkSet isMark(marks);
    Rewriting rewriting(text);
    auto joined = joinedDots.cbegin();
    const QChar *data = text.constData();
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        const char16_t c = data[at].unicode();
        if (!isMark.contains(data[at]) || !next(data[at + 1]))
            continue;
        while (joined != joinedDots.cend() && *joined < at)
            ++joined;
        if (c != u'.' || joined == joinedDots.cend() || *joined != at)
            rewriting.put(at + 1, u' ');
        // The character after the mark belongs to the match (the pattern takes it whole: the second half of a pair
        // is copied with the rest).
        ++at;
    }
    return rewriting.result();
}

QString tightBefore(const QString &text, QStringView marks, bool keepBreaks)
{
    // The pattern's match starts where a run of white space starts and takes the whole run (a shorter one would end
    // before more white space, which is no mark): the run before each mark, read back from the mark as far as the
    // mark before it at most, so that each character is read twice at most.
    const MarkSet isMark(marks);
    Rewriting rewriting(text);
    qsizetype readBack = 0; // where the reading back of the next run stops
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (!isMark.contains(text[at]))
            continue;
        qsizetype start = at;
        while (start > readBack && isBlank(text[start - 1]))
            --start;
        rewriting.takeBlanks(start, at, keepBreaks);
        readBack = at + 1;
    }
    return rewriting.result();
}

QString joinedNumbers(const QString &text, bool keepBreaks)
{
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (isAsciiDigit(text[at])) {
            const qsizetype mark = endOfBlanks(text, at + 1);
            if (mark < text.size() && (text[mark] == u',' || text[mark] == u'.')) {
                const qsizetype digit = endOfBlanks(text, mark + 1);
                if (digit < text.size() && isAsciiDigit(text[digit])) {
                    rewriting.takeBlanks(at + 1, mark, keepBreaks);
                    rewriting.takeBlanks(mark + 1, digit, keepBreaks);
                    at = digit + 1;
                    continue;
                }
            }
        }
        ++at;
    }
    return rewriting.result();
}

QString joinedDecimals(const QString &text, bool keepBreaks)
{
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (isAsciiDigit(text[at]) && at + 1 < text.size() && text[at + 1] == u'.') {
            const qsizetype digit = endOfBlanks(text, at + 2);
            if (digit > at + 2 && digit < text.size() && isAsciiDigit(text[digit])) {
                rewriting.takeBlanks(at + 2, digit, keepBreaks);
                at = digit + 1;
                continue;
            }
        }
        ++at;
    }
    return rewriting.result();
}

QString spacedDotsBeforeDigits(const QString &text)
{
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at + 1 < text.size()) {
        if (text[at] == u'.' && isAsciiDigit(text[at + 1])) {
            if (at == 0 || !isAsciiDigit(text[at - 1]))
                rewriting.put(at + 1, u' ');
            at += 2;
            continue;
        }
        ++at;
    }
    return rewriting.result();
}

QString spacedOpeningQuotes(const QString &text, bool keepBreaks)
{
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (text[at] != kOpeningQuote && !isBlank(text[at])) {
            ++at;
            continue;
        }
        const qsizetype blanksEnd = endOfBlanks(text, at);
        if (blanksEnd < text.size() && text[blanksEnd] == kOpeningQuote) {
            const qsizetype after = endOfBlanks(text, blanksEnd + 1);
            rewriting.skip(at, blanksEnd);
            rewriting.put(blanksEnd, spaceOrBreakCharacter(QStringView(text).sliced(at, blanksEnd - at), keepBreaks));
            rewriting.takeBlanks(blanksEnd + 1, after, keepBreaks);
            at = after;
        } else {
            at = blanksEnd;
        }
    }
    return rewriting.result();
}

QString spacedClosingQuotes(const QString &text, bool keepBreaks)
{
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (text[at] != kClosingQuote && !isBlank(text[at])) {
            ++at;
            continue;
        }
        const qsizetype blanksEnd = endOfBlanks(text, at);
        if (blanksEnd < text.size() && text[blanksEnd] == kClosingQuote) {
            const qsizetype after = endOfBlanks(text, blanksEnd + 1);
            rewriting.takeBlanks(at, blanksEnd, keepBreaks);
            rewriting.put(
                blanksEnd + 1,
                spaceOrBreakCharacter(QStringView(text).sliced(blanksEnd + 1, after - blanksEnd - 1), keepBreaks));
            rewriting.skip(blanksEnd + 1, after);
            at = after;
        } else {
            at = blanksEnd;
        }
    }
    return rewriting.result();
}

QString tightAfter(const QString &text, QStringView marks, bool keepBreaks)
{
    const MarkSet isMark(marks);
    Rewriting rewriting(text);
    qsizetype at = 0;
    while (at < text.size()) {
        if (isMark.contains(text[at++])) {
            const qsizetype after = endOfBlanks(text, at);
            if (after > at)
                rewriting.takeBlanks(at, after, keepBreaks);
            at = after;
        }
    }
    return rewriting.result();
}

} // namespace quorvel::app::typography_rules
