#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace quorvel::app {

// The faces installed on the system, as the system's font configuration (fontconfig) knows them, for the characters
// our documents' own faces lack: a Japanese name, a Cyrillic street. Only faces of outlines that a document can embed
// are offered (never a face of colour pictures, such as the colour emoji face). Answers are kept for the run: the
// faces installed are read once. Safe to call from any thread.
namespace system_faces {

// The family of an installed outline face that draws every character of `character` (one character as the user sees
// it: a letter with its marks, an emoji with its modifiers) that shows, none when no such face is installed.
std::optional<QString> familyDrawing(QStringView character);

// Whether the character takes no glyph of its own: a space, a control or format character, a joiner, a variation
// selector. A face need not have these for the text to print whole.
bool drawsNothing(char32_t c);

} // namespace system_faces

} // namespace quorvel::app
