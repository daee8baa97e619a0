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

QLabel *paragraphLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    return label;
}

} // namespace quorvel::app
