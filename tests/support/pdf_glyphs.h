#pragma once

#include <QByteArray>
#include <QList>

namespace quorvel::tests {

// The glyphs the pages of a PDF written by Qt's PDF engine draw, in the order its content streams show them. Qt sets
// every text in a subset of its face with two-byte glyph codes ("<0001> Tj"), and the subset's glyph 0 is the face's
// ".notdef": the empty box a face draws for a character it lacks.
QList<quint16> drawnGlyphs(const QByteArray &pdf);

// How many empty boxes (glyph 0) the document draws.
qsizetype missingGlyphsDrawn(const QByteArray &pdf);

} // namespace quorvel::tests
