#include "app/ui/widgets/text_label.h"

#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>

namespace quorvel::app {

QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}

QLabel *paragraphLabel(const QString &text, const QString &objectName, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setObjectName(objectName);
    label->setWordWrap(true);
    return label;
}

QString plainToolTip(const QString &text)
{
    // Markup of our own that holds the text escaped, its line breaks and spaces kept; long lines still wrap.
    return text.isEmpty() ? QString()
                          : QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(text.toHtmlEscaped());
}

} // namespace quorvel::app
