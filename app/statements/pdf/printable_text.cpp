#include "app/statements/pdf/printable_text.h"

#include "app/core/unicode_text.h"

#include <QFontMetricsF>
#include <QStringView>

#include <algorithm>

namespace quorvel::app {

namespace {

// A picture or a sign rather than a part of a word: what emoji are made of (symbols, regional indicators, skin tone
// modifiers, the keycap's enclosing mark) and punctuation.
bool isPictureOrSign(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Symbol_Math:
    case QChar::Symbol_Currency:
    case QChar::Symbol_Modifier:
    case QChar::Symbol_Other:
    case QChar::Punctuation_Connector:
    case QChar::Punctuation_Dash:
    case QChar::Punctuation_Open:
    case QChar::Punctuation_Close:
    case QChar::Punctuation_InitialQuote:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// Signs of ASCII are in every face a document is set in; the others are looked up.
bool mayBeMissing(char32_t c)
{
    return c >= 0x80 && isPictureOrSign(c);
}

bool isBlank(QChar c)
{
    return c.category() == QChar::Separator_Space;
}

// What a blank before it does not stand before once a picture between them is left out: the end of a line and the
// punctuation that closes ("Nord 👍,", "Kolory 🎨: 50;").
bool takesNoBlankBefore(QChar c)
{
    switch (c.category()) {
    case QChar::Punctuation_Close:
    case QChar::Punctuation_FinalQuote:
    case QChar::Punctuation_Other:
        return true;
    default:
        return c == QLatin1Char('\n') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    }
}

void chopBlanks(QString &text)
{
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
}

} // namespace

QString PrintableText::forFace(const QString &text, const QFont &font)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return text;
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(), mayBeMissing))
        return text;
    const QFontMetricsF metrics(font);
    const auto lacks = [&metrics](char32_t c) { return mayBeMissing(c) && !metrics.inFontUcs4(c); };

    QString printed;
    printed.reserve(text.size());
    bool leftOut = false; // a character was left out since the last one kept
    const QList<qsizetype> boundaries = UnicodeText::graphemeBoundaries(text);
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i) {
        const QStringView character =
            QStringView(text).sliced(boundaries.at(i), boundaries.at(i + 1) - boundaries.at(i));
        const QList<uint> codes = character.toUcs4();
        if (std::any_of(codes.cbegin(), codes.cend(), lacks)) {
            leftOut = true;
            continue;
        }
        // "a 😀 b" prints "a b", "😀 b" prints "b", "a 😀, b" prints "a, b".
        if (leftOut && isBlank(character.front()) && (printed.isEmpty() || isBlank(printed.back())))
            continue;
        if (leftOut && takesNoBlankBefore(character.front()))
            chopBlanks(printed);
        printed += character;
        leftOut = false;
    }
    if (leftOut)
        chopBlanks(printed);
    return printed;
}

} // namespace quorvel::app
