#include "app/core/unicode_text.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace quorvel::app {

namespace {
bool isControl(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    return category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Separator_Line ||
           category == QChar::Separator_Paragraph;
}

// The bytes one UTF-16 unit adds to the UTF-8 form; a lone surrogate is written as the replacement character.
qsizetype utf8Bytes(QChar unit, bool secondOfPair)
{
    const char16_t c = unit.unicode();
    if (secondOfPair)
        return 0;
    if (c < 0x80)
        return 1;
    if (c < 0x800)
        return 2;
    return QChar::isHighSurrogate(c) ? 4 : 3;
}
// Whether the character is a right-to-left letter (Hebrew, Arabic, ...), which the bidirectional algorithm sets right
// to left together with the numbers and neutral characters that follow it.
bool turnsNeighbours(char32_t c)
{
    const QChar::Direction direction = QChar::direction(c);
    return direction == QChar::DirR || direction == QChar::DirAL;
}
// Whether the character sets the direction of the text around it: the embeddings, overrides and their end
// (U+202A-U+202E), the isolates and their end (U+2066-U+2069) and the marks (U+200E, U+200F, the Arabic letter mark
// U+061C). A name shown with them could read as another name ("Kowalski" + U+202E + "gpj.exe" as "Kowalskiexe.jpg").
bool isDirectionControl(char32_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}
constexpr char32_t kFirstStrongIsolate = 0x2068;
constexpr char32_t kPopDirectionalIsolate = 0x2069;
} // namespace

QString UnicodeText::withoutControls(const QString &text)
{
    QList<char32_t> kept;
    kept.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        if (!isControl(c))
            kept.append(c);
    }
    return QString::fromUcs4(kept.constData(), kept.size());
}

bool UnicodeText::isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x0085 || c == 0x2028 || c == 0x2029;
}

namespace {
// The text with each line break (a carriage return and line feed together are one) as `replacement`.
QString withLineBreaksAs(const QString &text, QChar replacement)
{
    QString line;
    line.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!UnicodeText::isLineBreak(c.unicode())) {
            line.append(c);
            continue;
        }
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        line.append(replacement);
    }
    return line;
}
} // namespace

bool UnicodeText::isDefaultIgnorable(char32_t c)
{
    return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
           (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
           (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

QString UnicodeText::onOneLine(const QString &text)
{
    return withLineBreaksAs(text, QLatin1Char(' '));
}

QString UnicodeText::withLineSeparators(const QString &text)
{
    return withLineBreaksAs(text, QChar::LineSeparator);
}

QList<qsizetype> UnicodeText::graphemeBoundaries(const QString &text)
{
    QList<qsizetype> marks{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    while (finder.toNextBoundary() != -1)
        marks.append(finder.position());
    if (marks.constLast() != text.size())
        marks.append(text.size());
    return marks;
}

QString UnicodeText::leftWithinUtf8Bytes(const QString &text, qsizetype maxBytes)
{
    if (maxBytes <= 0)
        return QString();
    // A text of up to maxBytes / 3 units fits whatever it holds; the rest is measured.
    if (text.size() * 3 <= maxBytes)
        return text;
    QList<qsizetype> bytesBefore(text.size() + 1, 0);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool second = i > 0 && text.at(i).isLowSurrogate() && text.at(i - 1).isHighSurrogate();
        bytesBefore[i + 1] = bytesBefore[i] + utf8Bytes(text.at(i), second);
    }
    if (bytesBefore.constLast() <= maxBytes)
        return text;
    qsizetype cut = 0;
    for (const qsizetype mark : graphemeBoundaries(text)) {
        if (bytesBefore.at(mark) > maxBytes)
            break;
        cut = mark;
    }
    return text.left(cut);
}

UnicodeText::FittedName UnicodeText::fittedName(const QString &text, const QString &suffix, qsizetype maxBytes)
{
    const qsizetype room = maxBytes - suffix.toUtf8().size();
    if (text.toUtf8().size() <= room)
        return {text + suffix, false};
    QString cut = leftWithinUtf8Bytes(text, room);
    // A name that ends in blanks or dots shows badly and is refused by some systems.
    while (!cut.isEmpty() && (cut.back().isSpace() || cut.back() == QLatin1Char('.')))
        cut.chop(1);
    return {cut + suffix, true};
}

QString UnicodeText::isolated(const QString &text)
{
    // Without its controls the text holds no direction control, so only right-to-left letters make it isolated.
    return shownIsolated(withoutControls(text));
}

QString UnicodeText::shownIsolated(const QString &text)
{
    const QList<uint> characters = text.toUcs4();
    const bool directed = std::any_of(characters.cbegin(), characters.cend(), isDirectionControl);
    if (!directed && std::none_of(characters.cbegin(), characters.cend(), turnsNeighbours))
        return text;
    QList<char32_t> shown;
    shown.reserve(characters.size() + 2);
    for (const char32_t c : characters) {
        if (!isDirectionControl(c))
            shown.append(c);
    }
    if (std::any_of(shown.cbegin(), shown.cend(), turnsNeighbours)) {
        shown.prepend(kFirstStrongIsolate);
        shown.append(kPopDirectionalIsolate);
    }
    return QString::fromUcs4(shown.constData(), shown.size());
}

} // namespace quorvel::app
