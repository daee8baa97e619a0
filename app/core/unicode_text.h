#pragma once

#include <QList>
#include <QString>

namespace quorvel::app {

// Pure rules about the characters of a text, for every layer: what a name must not carry and where a text may be cut.
class UnicodeText {
public:
    // The text without control characters (Unicode category Cc: line breaks, tabs, the escape that starts a terminal
    // code) and format controls (Cf: the bidirectional marks, overrides and isolates, zero-width characters), which
    // would make a name show as another name or break the line it is shown on.
    static QString withoutControls(const QString &text);

    // The positions between the characters the user sees (grapheme clusters: an emoji, a letter with its combining
    // marks, a flag are one each), from 0 to the text's size.
    static QList<qsizetype> graphemeBoundaries(const QString &text);

    // The longest start of `text` in whole characters (as graphemeBoundaries) whose UTF-8 form takes at most
    // `maxBytes` bytes; the text itself when it fits.
    static QString leftWithinUtf8Bytes(const QString &text, qsizetype maxBytes);
};

} // namespace quorvel::app
