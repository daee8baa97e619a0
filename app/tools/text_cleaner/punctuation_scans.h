#pragma once

#include <QList>
#include <QString>
#include <QStringView>

// The typography rules that a text of punctuation can make match at nearly every character, written as single scans.
// Each gives what replacing its pattern's matches, left to right and never overlapping, gives (the pattern is named
// beside each); a match of a regular expression costs some allocations of its own, which a scan does not, so these
// keep a text of one mark repeated as quick to clean as prose.
namespace quorvel::app::typography_rules {

// A run of white space that a rule takes out or turns into `instead`: while line breaks are kept, its first line
// terminator stays in its place instead.
QString spaceOrBreak(QStringView run, const QString &instead, bool keepBreaks);
// `text` appended to `out` without its white space: each run of it goes, or while line breaks are kept, a run that
// holds a line terminator becomes its first one (the rules that take the blanks out around a mark or inside a number).
void appendWithoutBlanks(QString &out, QStringView text, bool keepBreaks);

// ([marks])(next), where `next` says which character may follow: a space between them, except after a dot at one of
// `joinedDots` (in order).
QString spacedAfterMarks(const QString &text, QStringView marks, bool (*next)(QChar),
                         const QList<qsizetype> &joinedDots);
// (?<!\s)\s+([marks]) becomes \1 (the white space goes as appendWithoutBlanks takes it). For the marks ",.:;?!",
// the closing brackets and the closing quote; with several marks, the rules that each take the white space before one
// of them, one after the other.
QString tightBefore(const QString &text, QStringView marks, bool keepBreaks);
// (\d)\s*([,.])\s*(\d) becomes \1\2\3 (the white space goes as appendWithoutBlanks takes it).
QString joinedNumbers(const QString &text, bool keepBreaks);
// (\d)\.\s+(\d) becomes \1.\2 (the white space goes as appendWithoutBlanks takes it).
QString joinedDecimals(const QString &text, bool keepBreaks);
// (\.)(\d) becomes ". " and the digit unless a digit stands before the dot (2.5).
QString spacedDotsBeforeDigits(const QString &text);
// (\s*)„(\s*): the white space before „ becomes one space (spaceOrBreak), the white space after it goes (as
// appendWithoutBlanks takes it).
QString spacedOpeningQuotes(const QString &text, bool keepBreaks);
// (\s*)”(\s*): the white space before ” goes (as appendWithoutBlanks takes it), the white space after it becomes one
// space (spaceOrBreak).
QString spacedClosingQuotes(const QString &text, bool keepBreaks);
// ([marks])\s* becomes \1 (the white space goes as appendWithoutBlanks takes it). For the opening quote and brackets.
QString tightAfter(const QString &text, QStringView marks, bool keepBreaks);

} // namespace quorvel::app::typography_rules
