#pragma once

#include <QString>

class QColor;
class QFont;
class QLabel;
class QWidget;

namespace quorvel::app {

// A label of the screens: its text in a face and a colour, on no ground of its own.
QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color);

} // namespace quorvel::app
