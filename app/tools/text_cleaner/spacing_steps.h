#pragma once

#include <QString>

#include <atomic>

// The rules' steps for spacing: white space around marks, brackets and slashes, line breaks and blank lines, no-break
// spaces after short words and before units, and the HTML paragraph.
namespace quorvel::app::typography_rules {

// A half of a surrogate pair without its other half becomes U+FFFD: PCRE2 matches nothing in a text that is not valid
// UTF-16, so one such unit would leave the whole text uncleaned.
QString withoutLoneSurrogates(QString text);
// The white space at either end of the text taken out, in the text's own buffer (the text that a cleaning gives back
// is the buffer its last step wrote, not a copy of it: a copy would cost a fresh cleaning the pages of a third text).
void trim(QString &text);

// The white space around a slash and after a question mark taken out, and before an "&" or "="; no-break spaces made
// spaces, and the white space before a line feed taken out.
void tightenedAroundSlashesAndMarks(QString &text, bool keepBreaks);
// A space after a mark glued to what follows it (not in a number, a ratio, an address or a file's name), the white
// space before a mark taken out.
void spacedMarks(QString &text, bool keepBreaks);
// " w " becomes " w" and a no-break space, for each short word w in list order, every match left to right. In one
// pass: a short word between two spaces is glued to the next word unless the space before it was already taken by
// the word before it (a short word glued earlier in list order, or the same word, whose match took that space).
void glueShortWords(QString &text);
// A no-break space before each unit; false when `stop` was set on the way (the text is then of no use).
bool gluedUnits(QString &text, bool keepBreaks, const std::atomic_bool *stop);
// The white space inside brackets and after an opening quote taken out, and the blank lines.
void tightenedBracketsAndBlankLines(QString &text, bool keepBreaks);
// Lines without their indent, the white space before marks taken out again, runs of blanks, tabs and marks made one,
// and a space after a mark glued to anything but a digit.
void tightenedLinesAndMarks(QString &text, bool keepBreaks);
// The text made one HTML paragraph whose short words are kept with the next word in non-wrapping spans; false when
// `stop` was set on the way.
bool htmlParagraph(QString &text, bool keepBreaks, const std::atomic_bool *stop);
// The white space after a question mark taken out before the text that follows it.
void tightenedAfterQuestionMarks(QString &text, bool keepBreaks);
// The white space between a closing bracket and a mark after it taken out.
void tightenedBeforePunctuation(QString &text, bool keepBreaks);
// A space after a "?" or "!" glued to what follows, and the last tightening inside brackets and quotes.
void lastTightening(QString &text, bool keepBreaks);

} // namespace quorvel::app::typography_rules
