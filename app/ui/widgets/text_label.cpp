#include "app/ui/widgets/text_label.h"

#include "app/core/unicode_text.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QLabel>
#include <QRegularExpression>

#include <algorithm>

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

namespace {

constexpr QChar kZeroWidthSpace(0x200B);

// The text cut to kToolTipMaxCharacters whole characters and "…", with a break opportunity every kPathBreakRun
// characters inside each word longer than kToolTipWholeWord.
QString tipText(const QString &text)
{
    const QList<qsizetype> boundaries = UnicodeText::graphemeBoundaries(text);
    const qsizetype characters = boundaries.size() - 1;
    const bool cut = characters > kToolTipMaxCharacters;
    const qsizetype shown = cut ? kToolTipMaxCharacters : characters;
    QString out;
    out.reserve(text.size() + text.size() / kPathBreakRun + 1);
    qsizetype word = 0; // the first character of the word under way
    for (qsizetype i = 0; i <= shown; ++i) {
        const bool blank = i == shown || text.at(boundaries.at(i)).isSpace();
        if (!blank)
            continue;
        if (i - word > kToolTipWholeWord) {
            for (qsizetype at = word; at < i; at += kPathBreakRun) {
                if (at > word)
                    out += kZeroWidthSpace;
                const qsizetype end = std::min(at + kPathBreakRun, i);
                out += QStringView(text).sliced(boundaries.at(at), boundaries.at(end) - boundaries.at(at));
            }
        } else {
            out += QStringView(text).sliced(boundaries.at(word), boundaries.at(i) - boundaries.at(word));
        }
        if (i < shown)
            out += QStringView(text).sliced(boundaries.at(i), boundaries.at(i + 1) - boundaries.at(i));
        word = i + 1;
    }
    // The "…" of a cut text after the name's direction controls, which could otherwise turn it.
    return cut ? UnicodeText::shownIsolated(out) + QChar(0x2026) : out;
}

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

QString plainToolTip(const QString &text)
{
    // Markup of our own that holds the text escaped, its line breaks and spaces kept; long lines still wrap.
    return text.isEmpty()
               ? QString()
               : QStringLiteral("<p style=\"white-space: pre-wrap\">%1</p>").arg(tipText(text).toHtmlEscaped());
}

QString nameToolTip(const QString &name)
{
    return plainToolTip(UnicodeText::shownIsolated(name));
}

QString withNameBreaks(const QString &name)
{
    return breakablePath(name);
}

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

namespace quorvel::app {

std::pair<qsizetype, qsizetype> longestPath(const QString &text)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    std::pair<qsizetype, qsizetype> longest{-1, 0};
    qsizetype start = -1;
    qsizetype end = -1;
    const auto close = [&] {
        if (start >= 0 && end - start > longest.second)
            longest = {start, end - start};
        start = -1;
    };
    for (const QRegularExpressionMatch &match : word.globalMatch(text)) {
        if (!isPath(match.capturedView())) {
            close();
            continue;
        }
        // Words of a path are apart by blanks alone, on one line.
        const QStringView between = QStringView(text).mid(end, match.capturedStart() - end);
        if (start >= 0 && std::any_of(between.begin(), between.end(), [](QChar c) { return c == u'\n'; }))
            close();
        if (start < 0)
            start = match.capturedStart();
        end = match.capturedEnd();
    }
    close();
    return longest;
}

QString withPathCut(const QString &text, qsizetype keep)
{
    const auto [start, length] = longestPath(text);
    if (start < 0)
        return text;
    const QString path = text.mid(start, length);
    const QList<qsizetype> marks = UnicodeText::graphemeBoundaries(path);
    const qsizetype characters = marks.size() - 1;
    if (characters <= keep)
        return text;
    // The file name: what follows the last separator that has something after it.
    qsizetype nameStart = path.size();
    while (nameStart > 0 && path.at(nameStart - 1) != u'/' && path.at(nameStart - 1) != u'\\')
        --nameStart;
    if (nameStart == path.size()) {
        nameStart = path.size() - 1;
        while (nameStart > 0 && path.at(nameStart - 1) != u'/' && path.at(nameStart - 1) != u'\\')
            --nameStart;
    }
    // From the separator before the file name on, the path stays; of the rest, its start and what comes next to
    // the name, half of what is left each.
    const qsizetype tailMark = std::max<qsizetype>(0, marks.indexOf(std::max<qsizetype>(0, nameStart - 1)));
    const qsizetype tail = characters - tailMark;
    const qsizetype room = std::max<qsizetype>(0, keep - tail);
    const qsizetype head = (room + 1) / 2;
    const qsizetype beforeTail = room - head;
    if (head + beforeTail >= tailMark)
        return text;
    const QString cut = path.left(marks.at(head)) + QChar(0x2026) + path.mid(marks.at(tailMark - beforeTail));
    return text.left(start) + cut + text.mid(start + length);
}

QString withPathCutToHeight(const QString &text, int maxHeight, const std::function<int(const QString &)> &heightOf)
{
    if (heightOf(text) <= maxHeight)
        return text;
    const auto [start, length] = longestPath(text);
    if (start < 0)
        return text;
    // The most characters of the path that still fit, found by halving.
    qsizetype fits = 0;
    qsizetype tooMany = UnicodeText::graphemeBoundaries(text.mid(start, length)).size() - 1;
    while (tooMany - fits > 1) {
        const qsizetype middle = (fits + tooMany) / 2;
        if (heightOf(withPathCut(text, middle)) <= maxHeight)
            fits = middle;
        else
            tooMany = middle;
    }
    return withPathCut(text, fits);
}

} // namespace quorvel::app
