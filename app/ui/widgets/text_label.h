#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace quorvel::app {

// A label of the screens: its text in a face and a colour, on no ground of its own.
QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color);
// A paragraph of plain text (never read as markup) that wraps, in the look of where it is put.
QLabel *paragraphLabel(const QString &text, const QString &objectName, QWidget *parent = nullptr);

} // namespace quorvel::app
