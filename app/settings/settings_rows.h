#pragma once

#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

// The pieces every section of the settings page is made of, on the page's dark ground.
namespace quorvel::app::settings_rows {

// A thin line with `space` pixels above and below it.
QWidget *insetDivider(QWidget *parent, int space = 10);
// A small question mark whose tool tip is the text.
QLabel *helpIcon(const QString &toolTip, QWidget *parent);
// A compact check box in the primary colour followed by its label; with a tool tip, a help icon follows the label.
// The box is named `objectName`; the row holding it is returned through `row`.
QCheckBox *checkBox(const QString &label, const QString &toolTip, const QString &objectName, QWidget *parent,
                    QWidget **row);
// A compact radio button in the primary colour with its label; the buttons of one choice share a QButtonGroup.
QRadioButton *radioButton(const QString &label, const QString &objectName, QWidget *parent);
// A small plus in a circle in the primary colour, the leading icon of a row that adds something.
QWidget *addIcon(QWidget *parent);
// A row that responds to a click over its label (a hand cursor, a faint ground while hovered), with a help icon after
// the label when a tool tip is given (returned through `help`). `leading` is placed before the label when given.
QPushButton *clickableRow(const QString &label, const QString &toolTip, const QString &objectName, QWidget *parent,
                          QLabel **help = nullptr, QWidget *leading = nullptr);
// A small grey heading inside a section.
QLabel *subHeader(const QString &text, QWidget *parent);
// The look of the page's single-line fields: a faint white fill, no border while idle, a thin light rim with focus.
QString inputStyleSheet();

} // namespace quorvel::app::settings_rows
