#include "app/tools/text_cleaner/number_steps.h"

#include "app/tools/text_cleaner/address_steps.h"
#include "app/tools/text_cleaner/character_classes.h"
#include "app/tools/text_cleaner/date_finder.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rule_patterns.h"

#include <array>
#include <optional>

namespace quorvel::app::typography_rules {

namespace {

struct NumberPatterns {
    QRegularExpression spacedTime = rx(uR"((\d{1,2}):(\s*)0?(\d{2}))");
    QRegularExpression timeEndingLine = rx(uR"((\d{1,2}:\d{2}\.)\s*\n)");
    // A run of line feeds is tried where it begins only, as a run of white space is (kRunStart): the number after it is
    // read once.
    QRegularExpression blankLinesBeforeNumber = rx(uR"((?<!\n)\n{2,}(?=\d+\.))");
    QRegularExpression spacedTimeAgain = rx(uR"((\d{1,2}):\s+(\d{2}))");
    QRegularExpression timeBeforeNumber = rx(uR"((\d{1,2}:\d{2}\.)\s*(\d+))");
    QRegularExpression degrees = rx(uR"((\d)\s*°\s*C)");
};

const NumberPatterns &numberPatterns()
{
    static const NumberPatterns instance;
    return instance;
}

// A telephone number: its four groups, the first with the "+" typed before it.
struct FoundTelephone {
    std::array<TextSpan, 4> groups;
};

TextSpan wholeOf(const FoundTelephone &telephone)
{
    return TextSpan{telephone.groups.front().start, telephone.groups.back().end};
}

// The telephone numbers that (\+?\d{2})\s*(\d{3})[\s-]*(\d{3})[\s-]*(\d{3}) finds, as a scan: a text of digits holds
// one every eleven characters, and a match of a regular expression costs allocations of its own. The pattern has one
// way to match where it starts, each run of white space or hyphens ending before a digit, so the scan reads each run
// once.
class TelephoneFinder {
public:
    explicit TelephoneFinder(const QString &text) : m_data(text.constData()), m_size(text.size()) {}

    std::optional<FoundTelephone> next(qsizetype from) const
    {
        for (qsizetype at = from; at + 11 <= m_size; ++at) {
            if (std::optional<FoundTelephone> found = startingAt(at))
                return found;
        }
        return std::nullopt;
    }

private:
    // The telephone number that starts at `start`, if one does.
    std::optional<FoundTelephone> startingAt(qsizetype start) const
    {
        FoundTelephone found;
        qsizetype at = start;
        if (m_data[at] == u'+')
            ++at;
        if (!digits(at, 2))
            return std::nullopt;
        found.groups[0] = {start, at};
        for (size_t group = 1; group < found.groups.size(); ++group) {
            while (at < m_size && (isBlank(m_data[at]) || (group > 1 && m_data[at] == u'-')))
                ++at;
            const qsizetype groupStart = at;
            if (!digits(at, 3))
                return std::nullopt;
            found.groups[group] = {groupStart, at};
        }
        return found;
    }
    // `count` ASCII digits from `at`, which then stands after them.
    bool digits(qsizetype &at, qsizetype count) const
    {
        for (qsizetype i = 0; i < count; ++i, ++at) {
            if (at >= m_size || !isAsciiDigit(m_data[at]))
                return false;
        }
        return true;
    }

    const QChar *m_data;
    qsizetype m_size;
};

// The dates of one shape set aside as placeholders of the kind at `kind`, the hyphen of a range made an en dash.
void setAsideDatesOf(QString &text, DateFinder::Shape shape, int kind, bool keepBreaks, Placeholders &dates)
{
    rewriteFound(text, DateFinder(text, shape), [&](const FoundDate &date, QString &out) {
        dates.add(kind, out);
        QString &value = dates.value();
        value += QStringView(text).sliced(date.whole.start, date.gap.start - date.whole.start);
        appendDash(value, date.gap.in(text), keepBreaks);
        value += QStringView(text).sliced(date.gap.end, date.whole.end - date.gap.end);
    });
}

} // namespace

void setAsideDates(QString &text, bool keepBreaks, Placeholders &dates)
{
    setAsideDatesOf(text, DateFinder::Shape::Range, 0, keepBreaks, dates);
    setAsideDatesOf(text, DateFinder::Shape::Date, 1, keepBreaks, dates);
    setAsideDatesOf(text, DateFinder::Shape::ShortRange, 2, keepBreaks, dates);
}

void closedUpTimes(QString &text, bool keepBreaks)
{
    const NumberPatterns &n = numberPatterns();
    rewrite(text, n.spacedTime, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        out += m.capturedView(1);
        out += u':';
        out += spaceOrBreak(m.capturedView(2), QString(), keepBreaks);
        out += m.capturedView(3);
    });
    replaceAll(text, n.timeEndingLine, QStringLiteral("\\1\n\n"));
}

void blankLinesBeforeNumbersOut(QString &text)
{
    replaceAll(text, numberPatterns().blankLinesBeforeNumber, QStringLiteral("\n"));
}

void setTimesAndNumbers(QString &text, bool keepBreaks)
{
    const NumberPatterns &n = numberPatterns();
    takeBlanks(text, n.spacedTimeAgain, keepBreaks);
    spacedDotsBeforeDigits(text, joinedDots(text, fileEndings()));
    // A time that ends a sentence and a number after it: the number starts a line; while line breaks are kept, it is
    // only set apart by a space (no rule adds a line break either).
    rewrite(text, n.timeBeforeNumber, [keepBreaks](const QRegularExpressionMatch &m, QString &out) {
        const QStringView time = m.capturedView(1);
        const QStringView number = m.capturedView(2);
        out += time;
        out += keepBreaks ? spaceOrBreak(between(time, number), QStringLiteral(" "), true) : QStringLiteral("\n");
        out += number;
    });
}

void setDegreesAndTelephones(QString &text, bool keepBreaks)
{
    const NumberPatterns &n = numberPatterns();
    takeBlanks(text, n.degrees, keepBreaks);
    rewriteFound(text, TelephoneFinder(text), [&text, keepBreaks](const FoundTelephone &telephone, QString &out) {
        out += telephone.groups[0].in(text);
        for (size_t group = 1; group < telephone.groups.size(); ++group) {
            const TextSpan gap{telephone.groups[group - 1].end, telephone.groups[group].start};
            out += spaceOrBreak(gap.in(text), QStringLiteral(" "), keepBreaks);
            out += telephone.groups[group].in(text);
        }
    });
}

} // namespace quorvel::app::typography_rules
