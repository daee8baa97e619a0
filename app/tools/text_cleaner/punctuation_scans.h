#pragma once

#include "app/tools/text_cleaner/joined_dots.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// The typography rules that a text of punctuation can make match at nearly every character, written as single scans.
// Each gives what replacing its pattern's matches, left to right and never overlapping, gives (the pattern is named
// beside each); a match of a regular expression costs some allocations of its own, which a scan does not, so these
// keep a text of one mark repeated as quick to clean as prose. Each rewrites the text it is given in place: a text it
// changes is written into rewriteBuffer() (rewriting.h), which then takes the text's old buffer in exchange.
namespace quorvel::app::typography_rules {

// A run of white space that a rule takes out or turns into `instead`: while line breaks are kept, its first line
// terminator stays in its place instead.
QString spaceOrBreak(QStringView run, const QString &instead, bool keepBreaks);
// `text` appended to `out` without its white space: each run of it goes, or while line breaks are kept, a run that
// holds a line terminator becomes its first one (the rules that take the blanks out around a mark or inside a number).
void appendWithoutBlanks(QString &out, QStringView text, bool keepBreaks);

// ([marks])(next), where `next` says which character may follow: a space between them, except after a dot at one of
// `joinedDots` (in order), after a ",", "." or ":" between two digits ("2,5", "16:9": a number or a ratio stays as
// typed), and after the ":" between a host and its port ("localhost:8080").
void spacedAfterMarks(QString &text, QStringView marks, bool (*next)(QChar), const QList<qsizetype> &joinedDots);
// (?<!\s)\s+([marks]) becomes \1 (the white space goes as appendWithoutBlanks takes it). For the marks ",.:;?!",
// the closing brackets and the closing quote; with several marks, the rules that each take the white space before one
// of them, one after the other.
void tightBefore(QString &text, QStringView marks, bool keepBreaks);
// (\d)\s+([,.])\s*(\d) becomes \1\2\3 (the white space goes as appendWithoutBlanks takes it): a number typed with
// blanks around its comma or dot ("3 , 5") is closed up. Only where a blank stands before the mark: "10, 20" is a list.
void joinedNumbers(QString &text, bool keepBreaks);
// (\.)(\d) becomes ". " and the digit unless a digit stands before the dot (2.5) or the dot is one of `joinedDots` (in
// order), a dot of a file's name ("raport.2024.pdf") or an e-mail address.
void spacedDotsBeforeDigits(QString &text, const QList<qsizetype> &joinedDots);
// (\s*)„(\s*): the white space before „ becomes one space (spaceOrBreak), the white space after it goes (as
// appendWithoutBlanks takes it).
void spacedOpeningQuotes(QString &text, bool keepBreaks);
// (\s*)”(\s*): the white space before ” goes (as appendWithoutBlanks takes it), the white space after it becomes one
// space (spaceOrBreak).
void spacedClosingQuotes(QString &text, bool keepBreaks);
// \?(\s*): the white space after a question mark goes (as appendWithoutBlanks takes it).
void tightAfterQuestionMarks(QString &text, bool keepBreaks);
// \?(\s+)([^\s]) becomes ? and \2: the same, but the white space that ends the text stays.
void tightAfterQuestionMarksBeforeText(QString &text, bool keepBreaks);
// (?<!\s)\s*\n becomes a line feed: a run of white space that holds a line feed loses everything before its last one.
void blanksBeforeLineFeedsOut(QString &text);
// ([before])\s+([after]) becomes \1\2 (the white space goes as appendWithoutBlanks takes it).
void tightBetween(QString &text, QStringView before, QStringView after, bool keepBreaks);
// \.\s+: and then \.\s+- : the white space between a dot and a colon or a hyphen goes (as appendWithoutBlanks takes
// it). In one pass: neither rule makes or undoes a match of the other.
void tightDotsBeforeColonsAndHyphens(QString &text, bool keepBreaks);
// \.(\s+)(ending|...)\b, the endings (`endings`, two to four ASCII letters or digits each) in either case: the white
// space between a dot and a listed ending of a web address goes (as appendWithoutBlanks takes it).
void joinedDomainEndings(QString &text, const QStringList &endings, bool keepBreaks);
// (?<!\s\s)(?<![.!?]|\d:\d{2}\.|\d{2}:\d{2}\.)\s*\n\s*(?=[a-zA-Z0-9]) becomes a space: a run of white space that holds
// a line feed and is followed by an ASCII letter or digit becomes one space, from its start, or from its second
// character when a sentence ends before it (the times' alternatives end in a dot too). Matched at every line of a text
// of short lines: a scan needs no match of its own for each.
void joinedBrokenLines(QString &text);
// (\d)(\s) becomes \1 and a no-break space: every white-space character right after a digit, which while line breaks
// are kept stays when it is a line terminator. In place: the text keeps its length.
void gluedAfterDigits(QString &text, bool keepBreaks);
// (?:(?<!\s)\s+)?/\s* becomes "/": the white space on both sides of a slash goes (each run as appendWithoutBlanks
// takes it).
void tightAroundSlashes(QString &text, bool keepBreaks);
// ([\)\]\}])\s+([.,:;!?]) becomes \1\2 (the white space goes as appendWithoutBlanks takes it).
void tightBetweenBracketsAndMarks(QString &text, bool keepBreaks);
// (\+?\d{2})\s*(\d{3})[\s-]*(\d{3})[\s-]*(\d{3}) becomes its four groups with one space between each (spaceOrBreak): a
// telephone number. A text of digits holds one every eleven characters.
void spacedTelephones(QString &text, bool keepBreaks);
// ([c])\1+ becomes \1 for each character c of `marks`: each run of one of them becomes one. The same as one rule for
// each mark after the other: taking a run of one mark down to one never joins two runs of another.
void collapsedRuns(QString &text, QStringView marks);
// ([marks])\s* becomes \1 (the white space goes as appendWithoutBlanks takes it). For the opening quote and brackets.
void tightAfter(QString &text, QStringView marks, bool keepBreaks);

} // namespace quorvel::app::typography_rules
