#include "app/tools/text_cleaner/punctuation_scans.h"

#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/ending_set.h"
#include "app/tools/text_cleaner/rewriting.h"
#include "app/tools/text_cleaner/text_span.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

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

// A mark after which no space is put: a ",", "." or ":" between two digits (a number, a list typed closed up, a
// ratio; before a "," or "." the line break that a number closed up across keeps may stand), the ":" of a scheme or a
// drive before its slash, and the ":" between a host and its port. Only a mark before a digit or a slash reads back,
// over the white space before it alone.
bool keptClosed(const QChar *data, qsizetype size, qsizetype at)
{
    const char16_t c = data[at].unicode();
    if (c != u',' && c != u'.' && c != u':')
        return false;
    if (at + 1 < size && isAsciiDigit(data[at + 1])) {
        qsizetype before = at;
        while (c != u':' && before > 0 && isBlank(data[before - 1]))
            --before;
        if (before > 0 && isAsciiDigit(data[before - 1]))
            return true;
    }
    // A scheme's or a drive's ":" before its slash ("http:/", "C:/"), also one typed after a blank.
    if (c == u':' && at + 1 < size && data[at + 1] == u'/') {
        qsizetype before = at;
        while (before > 0 && isBlank(data[before - 1]))
            --before;
        if (before > 0 && isAsciiLetter(data[before - 1]))
            return true;
    }
    return c == u':' && betweenHostAndPort(data, size, at);
}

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

void spacedAfterMarks(QString &target, QStringView marks, bool (*next)(QChar), const QList<qsizetype> &joinedDots)
{
    const QString &text = target; // read without a check for sharing at each character
    const MarkSet isMark(marks);
    Rewriting rewriting(target);
    auto joined = joinedDots.cbegin();
    const QChar *data = text.constData();
    for (qsizetype at = 0; at + 1 < text.size(); ++at) {
        const char16_t c = data[at].unicode();
        if (!isMark.contains(data[at]) || !next(data[at + 1]) || keptClosed(data, text.size(), at))
            continue;
        while (joined != joinedDots.cend() && *joined < at)
            ++joined;
        if (c != u'.' || joined == joinedDots.cend() || *joined != at)
            rewriting.put(at + 1, u' ');
        // The character after the mark belongs to the match (the pattern takes it whole: the second half of a pair
        // is copied with the rest).
        ++at;
    }
    rewriting.finish();
}

void tightBefore(QString &target, QStringView marks, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    // The pattern's match starts where a run of white space starts and takes the whole run (a shorter one would end
    // before more white space, which is no mark): the run before each mark, read back from the mark as far as the
    // mark before it at most, so that each character is read twice at most.
    const MarkSet isMark(marks);
    Rewriting rewriting(target);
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
    rewriting.finish();
}

void joinedNumbers(QString &target, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    qsizetype at = 0;
    while (at < text.size()) {
        if (isAsciiDigit(text[at])) {
            const qsizetype mark = endOfBlanks(text, at + 1);
            if (mark > at + 1 && mark < text.size() && (text[mark] == u',' || text[mark] == u'.')) {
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
    rewriting.finish();
}

void spacedDotsBeforeDigits(QString &target, const QList<qsizetype> &joinedDots)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    auto joined = joinedDots.cbegin();
    qsizetype at = 0;
    while (at + 1 < text.size()) {
        if (text[at] == u'.' && isAsciiDigit(text[at + 1])) {
            while (joined != joinedDots.cend() && *joined < at)
                ++joined;
            const bool inName = joined != joinedDots.cend() && *joined == at;
            if (!inName && (at == 0 || !isAsciiDigit(text[at - 1])))
                rewriting.put(at + 1, u' ');
            at += 2;
            continue;
        }
        ++at;
    }
    rewriting.finish();
}

void spacedOpeningQuotes(QString &target, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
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
    rewriting.finish();
}

void spacedClosingQuotes(QString &target, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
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
    rewriting.finish();
}

namespace {

// The white space after each question mark taken out; with `beforeTextOnly`, not the white space that ends the text.
void tightAfterQuestionMarksWhere(QString &target, bool keepBreaks, bool beforeTextOnly)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (data[at] != u'?')
            continue;
        const qsizetype blanksEnd = endOfBlanks(text, at + 1);
        if (!beforeTextOnly) {
            rewriting.takeBlanks(at + 1, blanksEnd, keepBreaks);
            at = blanksEnd - 1;
        } else if (blanksEnd > at + 1 && blanksEnd < size) {
            // The character after the white space belongs to the match: a "?" there starts none of its own.
            rewriting.takeBlanks(at + 1, blanksEnd, keepBreaks);
            at = blanksEnd;
        }
    }
    rewriting.finish();
}

} // namespace

void tightAfterQuestionMarks(QString &target, bool keepBreaks)
{
    tightAfterQuestionMarksWhere(target, keepBreaks, false);
}

void tightAfterQuestionMarksBeforeText(QString &target, bool keepBreaks)
{
    tightAfterQuestionMarksWhere(target, keepBreaks, true);
}

void blanksBeforeLineFeedsOut(QString &target)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        if (!isBlank(data[at])) {
            ++at;
            continue;
        }
        // The match starts where the run starts (the look-behind) and ends on the run's last line feed.
        const qsizetype runStart = at;
        qsizetype lastLineFeed = -1;
        for (; at < size && isBlank(data[at]); ++at) {
            if (data[at] == u'\n')
                lastLineFeed = at;
        }
        if (lastLineFeed > runStart)
            rewriting.skip(runStart, lastLineFeed);
    }
    rewriting.finish();
}

void tightBetween(QString &target, QStringView before, QStringView after, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    const MarkSet isBefore(before);
    const MarkSet isAfter(after);
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (!isBefore.contains(data[at]))
            continue;
        const qsizetype blanksEnd = endOfBlanks(text, at + 1);
        if (blanksEnd > at + 1 && blanksEnd < size && isAfter.contains(data[blanksEnd])) {
            rewriting.takeBlanks(at + 1, blanksEnd, keepBreaks);
            at = blanksEnd;
        }
    }
    rewriting.finish();
}

void tightDotsBeforeColonsAndHyphens(QString &text, bool keepBreaks)
{
    tightBetween(text, u".", u":-", keepBreaks);
}

void joinedDomainEndings(QString &target, const QStringList &endings, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    const EndingSet listed(endings);
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    for (qsizetype at = 0; at < size; ++at) {
        if (data[at] != u'.')
            continue;
        const qsizetype blanksEnd = endOfBlanks(text, at + 1);
        if (blanksEnd == at + 1)
            continue;
        // An ending is followed by no word character (\b): it is the whole word after the white space.
        const qsizetype end = wordEnd(data, size, blanksEnd);
        if (listed.contains(QStringView(data + blanksEnd, end - blanksEnd))) {
            rewriting.takeBlanks(at + 1, blanksEnd, keepBreaks);
            at = end - 1;
        }
    }
    rewriting.finish();
}

void tightAroundSlashes(QString &target, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        qsizetype slash = at;
        // A run of white space counts where it starts only, the whole of it before a slash.
        if (isBlank(data[at]) && (at == 0 || !isBlank(data[at - 1])))
            slash = endOfBlanks(text, at);
        if (slash >= size || data[slash] != u'/') {
            at = std::max(slash, at + 1);
            continue;
        }
        rewriting.takeBlanks(at, slash, keepBreaks);
        at = endOfBlanks(text, slash + 1);
        rewriting.takeBlanks(slash + 1, at, keepBreaks);
    }
    rewriting.finish();
}

void tightBetweenBracketsAndMarks(QString &text, bool keepBreaks)
{
    tightBetween(text, u")]}", u".,:;!?", keepBreaks);
}

void spacedTelephones(QString &target, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    // Where `count` ASCII digits from `at` end; -1 where there are fewer.
    const auto digitsEnd = [data, size](qsizetype at, qsizetype count) -> qsizetype {
        for (qsizetype i = 0; i < count; ++i, ++at) {
            if (at >= size || !isAsciiDigit(data[at]))
                return -1;
        }
        return at;
    };
    // The pattern has one way to match where it starts, as each run of white space or hyphens in it ends before a
    // digit: the match is read on from each place until it fails.
    constexpr qsizetype kShortest = 11;
    qsizetype at = 0;
    while (at + kShortest <= size) {
        std::array<TextSpan, 3> gaps;
        qsizetype end = digitsEnd(data[at] == u'+' ? at + 1 : at, 2);
        for (size_t gap = 0; end >= 0 && gap < gaps.size(); ++gap) {
            qsizetype gapEnd = end;
            while (gapEnd < size && (isBlank(data[gapEnd]) || (gap > 0 && data[gapEnd] == u'-')))
                ++gapEnd;
            gaps[gap] = {end, gapEnd};
            end = digitsEnd(gapEnd, 3);
        }
        if (end < 0) {
            ++at;
            continue;
        }
        for (const TextSpan &gap : gaps) {
            rewriting.skip(gap.start, gap.end);
            rewriting.put(gap.end,
                          spaceOrBreakCharacter(QStringView(data + gap.start, gap.end - gap.start), keepBreaks));
        }
        at = end;
    }
    rewriting.finish();
}

void collapsedRuns(QString &target, QStringView marks)
{
    const QString &text = target; // read without a check for sharing at each character
    const MarkSet isMark(marks);
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        const QChar c = data[at++];
        if (!isMark.contains(c) || at >= size || data[at] != c)
            continue;
        const qsizetype runStart = at;
        while (at < size && data[at] == c)
            ++at;
        rewriting.skip(runStart, at);
    }
    rewriting.finish();
}

void tightAfter(QString &target, QStringView marks, bool keepBreaks)
{
    const QString &text = target; // read without a check for sharing at each character
    const MarkSet isMark(marks);
    Rewriting rewriting(target);
    qsizetype at = 0;
    while (at < text.size()) {
        if (isMark.contains(text[at++])) {
            const qsizetype after = endOfBlanks(text, at);
            if (after > at)
                rewriting.takeBlanks(at, after, keepBreaks);
            at = after;
        }
    }
    rewriting.finish();
}

} // namespace quorvel::app::typography_rules

namespace quorvel::app::typography_rules {

void joinedBrokenLines(QString &target)
{
    const QString &text = target; // read without a check for sharing at each character
    Rewriting rewriting(target);
    const QChar *data = text.constData();
    const qsizetype size = text.size();
    qsizetype at = 0;
    while (at < size) {
        if (!isBlank(data[at])) {
            ++at;
            continue;
        }
        const qsizetype runStart = at;
        bool lineFeedAfterFirst = false; // a line feed after the run's first character
        bool lineFeed = false;
        for (; at < size && isBlank(data[at]); ++at) {
            if (data[at] == u'\n') {
                lineFeed = true;
                lineFeedAfterFirst = lineFeedAfterFirst || at > runStart;
            }
        }
        if (!lineFeed || at >= size || !(isAsciiLetter(data[at]) || isAsciiDigit(data[at])))
            continue;
        const bool sentenceEnds =
            runStart > 0 && (data[runStart - 1] == u'.' || data[runStart - 1] == u'!' || data[runStart - 1] == u'?');
        if (!sentenceEnds) {
            rewriting.skip(runStart, at);
            rewriting.put(at, u' ');
        } else if (lineFeedAfterFirst) {
            rewriting.skip(runStart + 1, at);
            rewriting.put(at, u' ');
        }
    }
    rewriting.finish();
}

void gluedAfterDigits(QString &text, bool keepBreaks)
{
    const QChar *data = text.constData();
    QChar *written = nullptr; // the text's own characters, once one is changed
    const qsizetype size = text.size();
    for (qsizetype at = 1; at < size; ++at) {
        const QChar c = data[at];
        if (!isBlank(c) || c == QChar(0x00A0) || !isAsciiDigit(data[at - 1]) || (keepBreaks && isLineTerminator(c)))
            continue;
        if (!written) {
            written = ownCharacters(text);
            data = written;
        }
        written[at] = QChar(0x00A0);
    }
}

} // namespace quorvel::app::typography_rules
