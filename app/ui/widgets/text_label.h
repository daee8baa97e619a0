#pragma once

#include <QString>

#include <functional>
#include <utility>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace quorvel::app {

// A label of the screens (a PlainLabel): its text in a face and a colour, on no ground of its own.
QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color);
// The same label wrapping its text at the width it has; the arguments in the order the tools give them.
QLabel *wrappedTextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent);
// A paragraph of plain text (never read as markup) that wraps, in the look of where it is put.
QLabel *paragraphLabel(const QString &text, const QString &objectName, QWidget *parent = nullptr);
// A tool tip that shows the text as given, lines and all: a tool tip reads text that looks like markup as markup, so
// a tool tip showing a name or a note sets this instead of the text. Empty for an empty text (no tool tip). Every tip
// of the program is made here: it wraps at blanks to the width of a paragraph (far less than any screen), and a word
// of more than kToolTipWholeWord characters (a name or a path without blanks) breaks every kPathBreakRun characters
// the user sees, so no tip is wider than the screen. A text longer than kToolTipMaxCharacters shows its start and
// "…", so no tip is taller than the screen either.
inline constexpr int kToolTipWholeWord = 40;
inline constexpr int kToolTipMaxCharacters = 2000;
QString plainToolTip(const QString &text);
// The tool tip of a name from outside (a client, an orderer, a folder): plainToolTip of the name as the program shows
// it (UnicodeText::shownIsolated), so that the tip reads as the name's folder does, never turned by a direction control.
QString nameToolTip(const QString &name);
// The text with invisible break opportunities (zero-width spaces) inside each path it holds (a run without blanks
// that has a slash or a backslash in it): after every separator, "_", "-" and ".", and at least every kPathBreakRun
// characters. A wrapping label breaks a long path there instead of cutting it at its edge; other words are left whole.
inline constexpr int kPathBreakRun = 12;
QString withPathBreaks(const QString &text);
// A name (of a file, of a client) with the break opportunities withPathBreaks gives a path: a wrapping label breaks
// a name longer than a line there instead of cutting it at its edge.
QString withNameBreaks(const QString &name);
// The longest path the text holds: words that have a slash or a backslash in them, with the blanks between such
// words ("/home/anna/My Orders/a.pdf" is one path), as its start and its length; {-1, 0} for a text without one.
std::pair<qsizetype, qsizetype> longestPath(const QString &text);
// The text with its longest path cut in its middle to `keep` characters (the user sees) and a "…": the path's start and
// its end stay, and its file name (after its last separator) stays whole even when that keeps more. The text as it is
// when its path is that short already.
QString withPathCut(const QString &text, qsizetype keep);
// The text as withPathCut gives it with the most of its path that keeps `heightOf` of it within `maxHeight`; the text
// itself when it fits whole, the shortest cut when nothing fits.
QString withPathCutToHeight(const QString &text, int maxHeight, const std::function<int(const QString &)> &heightOf);

} // namespace quorvel::app
