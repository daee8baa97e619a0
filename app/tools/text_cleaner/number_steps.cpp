#include "app/tools/text_cleaner/number_steps.h"

#include "app/tools/text_cleaner/address_steps.h"
#include "app/tools/text_cleaner/date_finder.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rule_patterns.h"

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
    spacedTelephones(text, keepBreaks);
}

} // namespace quorvel::app::typography_rules
