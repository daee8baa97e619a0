#include "app/ui/widgets/text_label.h"

#include "app/ui/theme/app_style_sheets.h"

#include <QLabel>

namespace quorvel::app {

QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color)
{
    auto *label = new QLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}

} // namespace quorvel::app
