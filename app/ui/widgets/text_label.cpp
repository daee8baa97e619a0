#include "app/ui/widgets/text_label.h"

#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QRegularExpression>

namespace quorvel::app {

QLabel *textLabel(const QString &text, QWidget *parent, const QFont &font, const QColor &color)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(font);
    label->setStyleSheet(AppStyleSheets::transparentText(color));
    return label;
}

QLabel *wrappedTextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
{
    QLabel *label = textLabel(text, parent, font, color);
    label->setWordWrap(true);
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

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

bool isPath(QStringView word)
{
    return word.contains(QLatin1Char('/')) || word.contains(QLatin1Char('\\'));
}

QString breakablePath(QStringView path)
{
    static const QString breakAfter = QStringLiteral("/\\_-.");
    QString out;
    out.reserve(path.size() * 2);
    int run = 0;
    for (qsizetype i = 0; i < path.size(); ++i) {
        const QChar c = path[i];
        out += c;
        ++run;
        if (i + 1 == path.size() || c.isHighSurrogate() || path[i + 1].isMark())
            continue;
        if (breakAfter.contains(c) || run >= kPathBreakRun) {
            out += kZeroWidthSpace;
            run = 0;
        }
    }
    return out;
}

} // namespace

QString withPathBreaks(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch &match : word.globalMatch(text)) {
        const QStringView found = match.capturedView();
        out += QStringView(text).mid(done, match.capturedStart() - done);
        out += isPath(found) ? breakablePath(found) : found.toString();
        done = match.capturedEnd();
    }
    out += QStringView(text).mid(done);
    return out;
}

} // namespace quorvel::app
