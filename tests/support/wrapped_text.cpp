#include "tests/support/wrapped_text.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace quorvel::tests {

qreal widestWrappedLine(const QString &text, Qt::TextFormat format, const QFont &font, int width)
{
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(QTextOption::WordWrap);
    document.setDefaultTextOption(option);
    if (format == Qt::RichText)
        document.setHtml(text);
    else
        document.setPlainText(text);
    document.setTextWidth(width);
    document.size(); // lays the whole text out
    qreal widest = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QTextLayout *layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i)
            widest = qMax(widest, layout->lineAt(i).naturalTextWidth());
    }
    return widest;
}

} // namespace quorvel::tests
