#pragma once

#include <QFont>
#include <QString>

namespace quorvel::app {

// A text as one face prints it. Our documents draw with their own faces alone, and a character a face lacks prints
// as its empty box: an emoji, a flag or a symbol the face has no picture for is left out instead, whole (with the
// modifiers, joiners and selectors of the character the user sees), and a blank it leaves doubled or at an end goes
// with it. Letters, digits and their marks are kept, drawn or not: a name never loses a letter.
class PrintableText {
public:
    // `font` should draw with its face alone (QFont::NoFontMerging), as the statement's fonts do; a font that may
    // fall back to other faces counts what they have too.
    static QString forFace(const QString &text, const QFont &font);
};

} // namespace quorvel::app
