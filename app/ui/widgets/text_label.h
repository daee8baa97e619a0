#pragma once

#include <QString>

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
// a tool tip showing a name or a note sets this instead of the text. Empty for an empty text (no tool tip).
QString plainToolTip(const QString &text);
// The text with invisible break opportunities (zero-width spaces) inside each path it holds (a run without blanks
// that has a slash or a backslash in it): after every separator, "_", "-" and ".", and at least every kPathBreakRun
// characters. A wrapping label breaks a long path there instead of cutting it at its edge; other words are left whole.
inline constexpr int kPathBreakRun = 12;
QString withPathBreaks(const QString &text);

} // namespace quorvel::app
