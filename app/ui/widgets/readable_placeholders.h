#pragma once

#include <QObject>

class QWidget;

namespace quorvel::app {

// Keeps every field's placeholder readable: the grey hint of an empty line, text or drop-down field takes the tone of
// the field's text colour that reaches 4.5 to 1 against the field's ground (its own fill, over the page below it
// where the fill is translucent), instead of the text at half strength that Qt draws. It follows the field's palette
// as style sheets and the primary colour change it. Installed once on the application (install), before the fields
// are shown; it owns nothing.
class ReadablePlaceholders : public QObject {
    Q_OBJECT
public:
    explicit ReadablePlaceholders(QObject *parent = nullptr) : QObject(parent) {}

    // Installs the filter on the running application, once; later calls do nothing.
    static void install();
    // Gives one field its readable placeholder now (the filter does it as the field is shown or restyled).
    static void apply(QWidget *field);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

} // namespace quorvel::app
