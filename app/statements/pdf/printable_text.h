#pragma once

#include <QFont>
#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// A text as one face prints it. Our documents draw with their own faces alone, and a character a face lacks would
// print as its empty box. An emoji, a flag or a symbol the face has no picture for is set in the font's pictures face
// (its second family, see StatementFonts) when that face draws it; any other character the face lacks (a Japanese
// name, a Cyrillic street) is set in a face installed on the system that draws it (system_faces), which the document
// embeds like its own. Each is set whole, with the marks, modifiers, joiners and selectors of the character the user
// sees. A character that no face draws is shown by a stand-in ("?"): never an empty box, never left out unseen.
class PrintableText {
public:
    // A place of the printed text that another face draws: the pictures face or a face of the system.
    struct Range {
        qsizetype start = 0;
        qsizetype length = 0;
        QString family;
        bool operator==(const Range &) const = default;
    };
    struct Printed {
        QString text;
        QList<Range> otherFaces;
    };

    static constexpr QChar kStandIn = u'?';

    // `font` should draw with its face alone (QFont::NoFontMerging), as the statement's fonts do; a font that may
    // fall back to other faces counts what they have too.
    static Printed forFace(const QString &text, const QFont &font);
    // The pictures face a statement font names, or none.
    static std::optional<QFont> picturesFace(const QFont &font);
    // The font a range of the printed text is set in: `font` in the range's face.
    static QFont faceOf(const Range &range, const QFont &font);
};

} // namespace quorvel::app
