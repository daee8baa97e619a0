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

} // namespace

std::optional<QFont> PrintableText::picturesFace(const QFont &font)
{
    const QStringList families = font.families();
    if (families.size() < 2)
        return std::nullopt;
    QFont pictures = font;
    pictures.setFamilies({families.at(1)});
    pictures.setWeight(QFont::Normal);
    return pictures;
}

PrintableText::Printed PrintableText::forFace(const QString &text, const QFont &font)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return {text, {}};
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(), mayBeMissing))
        return {text, {}};
    const QFontMetricsF metrics(font);
    const std::optional<QFont> pictures = picturesFace(font);
    const std::optional<QFontMetricsF> pictureMetrics =
        pictures ? std::optional<QFontMetricsF>(QFontMetricsF(*pictures)) : std::nullopt;
    const auto lacks = [&metrics](char32_t c) { return mayBeMissing(c) && !metrics.inFontUcs4(c); };

    Printed printed;
    printed.text.reserve(text.size());
    const QList<qsizetype> boundaries = UnicodeText::graphemeBoundaries(text);
    for (qsizetype i = 0; i + 1 < boundaries.size(); ++i) {
        const QStringView character =
            QStringView(text).sliced(boundaries.at(i), boundaries.at(i + 1) - boundaries.at(i));
        const QList<uint> codes = character.toUcs4();
        if (std::none_of(codes.cbegin(), codes.cend(), lacks)) {
            printed.text += character;
            continue;
        }
        // What the own face lacks of the character, the pictures face must have all of; else the stand-in shows it.
        const bool drawn = pictureMetrics && std::all_of(codes.cbegin(), codes.cend(), [&](char32_t c) {
                               return !lacks(c) || pictureMetrics->inFontUcs4(c);
                           });
        if (drawn) {
            printed.pictures.append({printed.text.size(), character.size()});
            printed.text += character;
        } else {
            printed.text += kStandIn;
        }
    }
    return printed;
}

} // namespace quorvel::app
