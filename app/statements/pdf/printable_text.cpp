#include "app/statements/pdf/printable_text.h"

#include "app/core/unicode_text.h"
#include "app/statements/pdf/system_faces.h"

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

// What a face must have for the text to print: every character that takes a glyph. ASCII is in every face a
// document is set in.
bool needsGlyph(char32_t c)
{
    return c >= 0x80 && !system_faces::drawsNothing(c);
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

QFont PrintableText::faceOf(const Range &range, const QFont &font)
{
    if (const std::optional<QFont> pictures = picturesFace(font); pictures && pictures->family() == range.family)
        return *pictures;
    QFont face = font;
    face.setFamilies({range.family});
    return face;
}

PrintableText::Printed PrintableText::forFace(const QString &text, const QFont &font)
{
    if (std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; }))
        return {text, {}};
    const QFontMetricsF metrics(font);
    const auto lacks = [&metrics](char32_t c) { return needsGlyph(c) && !metrics.inFontUcs4(c); };
    const QList<uint> characters = text.toUcs4();
    if (std::none_of(characters.cbegin(), characters.cend(), lacks))
        return {text, {}};
    const std::optional<QFont> pictures = picturesFace(font);
    const std::optional<QFontMetricsF> pictureMetrics =
        pictures ? std::optional<QFontMetricsF>(QFontMetricsF(*pictures)) : std::nullopt;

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
        // A picture or a sign the own face lacks is drawn by the pictures face when it has all of what is lacking;
        // anything else by a face of the system that draws the whole character.
        const bool picture = pictureMetrics && std::all_of(codes.cbegin(), codes.cend(), [&](char32_t c) {
                                 return !lacks(c) || (isPictureOrSign(c) && pictureMetrics->inFontUcs4(c));
                             });
        const std::optional<QString> family =
            picture ? std::optional<QString>(pictures->family()) : system_faces::familyDrawing(character);
        if (family) {
            // Characters of one face side by side are one range: a Japanese word is laid out as a word.
            Range *last = printed.otherFaces.isEmpty() ? nullptr : &printed.otherFaces.last();
            if (last && last->family == *family && last->start + last->length == printed.text.size())
                last->length += character.size();
            else
                printed.otherFaces.append({printed.text.size(), character.size(), *family});
            printed.text += character;
        } else {
            printed.text += kStandIn;
        }
    }
    return printed;
}

} // namespace quorvel::app
