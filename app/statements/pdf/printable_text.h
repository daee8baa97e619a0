#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// A text as one face prints it. Our documents draw with their own faces alone, and a character a face lacks prints
// as its empty box. An emoji, a flag or a symbol the face has no picture for is set in the font's pictures face (its
// second family, see StatementFonts) when that face draws it, whole (with the modifiers, joiners and selectors of the
// character the user sees); one that no face draws is shown by a stand-in ("?"), so no character is left out
// unseen. Letters, digits and their marks are kept, drawn or not: a name never loses a letter.
class PrintableText {
public:
    // A place of the printed text that the pictures face draws.
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        bool operator==(const Range &) const = default;
    };
    struct Printed {
        QString text;
        QList<Range> pictures;
    };

    static constexpr QChar kStandIn = u'?';

    // `font` should draw with its face alone (QFont::NoFontMerging), as the statement's fonts do; a font that may
    // fall back to other faces counts what they have too.
    static Printed forFace(const QString &text, const QFont &font);
    // The pictures face a statement font names, or none.
    static std::optional<QFont> picturesFace(const QFont &font);
};

} // namespace quorvel::app
