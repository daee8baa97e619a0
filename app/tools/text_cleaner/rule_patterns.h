#pragma once

#include "app/tools/text_cleaner/date_finder.h"
#include "app/tools/text_cleaner/email_finder.h"
#include "app/tools/text_cleaner/punctuation_scans.h"
#include "app/tools/text_cleaner/rewriting.h"
#include "app/tools/text_cleaner/text_span.h"

#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QStringView>

// The rules are regular expressions of the JavaScript dialect, written here for PCRE2. Where the two differ the
// patterns spell out what the JavaScript side means, and Unicode properties stay off (they would widen \d, \w, \b):
// - \s is the whole JavaScript set of white space and line terminators, no-break spaces included (kSpace);
// - "." never matches a line terminator;
// - a case-insensitive word is written with both cases of each ASCII letter (PCRE2 would also fold "ſ" into "s");
// - "$" is written "\z" (PCRE2's "$" also matches before a final line feed).
// Every rule costs the text's length once. A pattern that could start at each character of a long run and read on to
// the run's end is kept to the run's first character (kRunStart); the e-mail and web address patterns, which read on
// over a whole token from each place in it, and the rules that a text of punctuation makes match at nearly every
// character, are plain scans that give what their patterns give (EmailFinder, WebAddressFinder, punctuation_scans.h);
// so are the rules that set dates and web addresses aside and put them back, and the one that normalises an address,
// which would otherwise run several patterns for each date or address (DateFinder, Placeholders,
// appendNormalisedAddress).
// While line breaks are kept (the switch off), every rule that takes out or replaces white space keeps the line break
// it holds in its place (spaceOrBreak, appendWithoutBlanks), and an address is not looked for across one: the cleaned
// text has the text's line breaks between the same words. Only blank lines still go (each run of line breaks keeps its
// first), as they do with the switch on.

namespace quorvel::app::typography_rules {

inline constexpr QChar kNbsp(0x00A0);
inline constexpr QChar kEnDash(0x2013);

// JavaScript's white space and line terminators, as the inside of a character class.
inline const QString kSpace = QStringLiteral(
    "\\t\\n\\x{0B}\\f\\r \\x{A0}\\x{1680}\\x{2000}-\\x{200A}\\x{2028}\\x{2029}\\x{202F}\\x{205F}\\x{3000}\\x{FEFF}");
// What "." matches: anything but a line terminator. kAnyUnit also leaves out the characters beyond U+FFFF, which
// take two code units, as "." does in a pattern without the unicode flag.
inline const QString kAny = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}]");
inline const QString kAnyUnit = QStringLiteral("[^\\n\\r\\x{2028}\\x{2029}\\x{10000}-\\x{10FFFF}]");
// Before a pattern that begins with white space: the search tries a run of white space where it begins and nowhere
// else in it. A later start in the run reaches the same end of the run and the same text after it, so it could match
// only where the run's first start already did; but trying it reads the rest of the run again, and a run of n blanks
// would cost n * n. Only for a pattern whose search never goes on from inside a run where the rest of the run could
// still match (a pattern whose matches end in white space of their own takes the run before its mark as an optional
// part instead, "(?:(?<!\s)(\s+))?", so that a mark right after its last match is still found). A look-behind of its
// own keeps PCRE2's quick skip to the characters a match may start with.
inline const QString kRunStart = QStringLiteral("(?<!\\s)");

// The pattern with \s and \S spelled as kSpace, compiled (a pattern that does not compile is a fault of the rules).
QRegularExpression rx(QStringView pattern,
                      QRegularExpression::PatternOptions options = QRegularExpression::NoPatternOption);
// A word matched in either case of its ASCII letters, as the JavaScript dialect folds case without the unicode flag.
QString caseless(QStringView word);
QString caselessAlternatives(const QStringList &words);
// A word of the lists made into a pattern: a "." in it stands for `any` (kAny or kAnyUnit).
QString anyDot(const QString &word, const QString &any);

// Every match of `re` in `text` handed to `replace`, which appends what takes its place; the text between the matches
// is kept. One pass, so a rule costs the text's length once.
template <typename Replace> void rewrite(QString &text, const QRegularExpression &re, Replace replace)
{
    // The text is valid UTF-16 (clean() replaced lone surrogates, and no rule splits a pair), so PCRE2 need not check
    // the whole text again for every rule.
    QRegularExpressionMatchIterator it =
        re.globalMatch(text, 0, QRegularExpression::NormalMatch, QRegularExpression::DontCheckSubjectStringMatchOption);
    if (!it.hasNext())
        return;
    QString &out = rewriteBufferFor(text.size());
    qsizetype last = 0;
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).sliced(last, m.capturedStart() - last);
        replace(m, out);
        last = m.capturedEnd();
    }
    out += QStringView(text).sliced(last);
    text.swap(out);
}

// The whole of what a finder found: a span, an e-mail address, a date.
inline TextSpan wholeOf(const TextSpan &span)
{
    return span;
}

inline TextSpan wholeOf(const FoundEmail &email)
{
    return email.whole;
}

inline TextSpan wholeOf(const FoundDate &date)
{
    return date.whole;
}

// Every address `finder` finds handed to `replace`, which appends what takes its place; the text between them is kept.
// The finder reads the text itself, which stays as it is until the last address is found.
template <typename Finder, typename Replace> void rewriteFound(QString &text, Finder &&finder, Replace replace)
{
    auto found = finder.next(0);
    if (!found)
        return;
    QString &out = rewriteBufferFor(text.size());
    qsizetype last = 0;
    while (found) {
        const TextSpan whole = wholeOf(*found);
        out += QStringView(text).sliced(last, whole.start - last);
        replace(*found, out);
        last = whole.end;
        found = finder.next(last);
    }
    out += QStringView(text).sliced(last);
    text.swap(out);
}

// Every match replaced by `after`, in which "\\1" to "\\9" stand for the match's groups.
void replaceAll(QString &text, const QRegularExpression &re, QStringView after);
// Every match with its white space taken out as appendWithoutBlanks takes it: what "\\1" (or the groups side by side)
// gives in the rules whose groups are all of the match but the white space between them.
void takeBlanks(QString &text, const QRegularExpression &re, bool keepBreaks);

// The text between two groups of a match, from the end of `before` to the start of `after` (views of the one text the
// match was found in).
inline QStringView between(QStringView before, QStringView after)
{
    return QStringView(before.data() + before.size(), after.data());
}

// "\s*-\s*" or "\s*–\s*" of a range: an en dash, the white space around it taken out (appendWithoutBlanks).
void appendDash(QString &out, QStringView gap, bool keepBreaks);

} // namespace quorvel::app::typography_rules
