#pragma once

#include <QString>

namespace quorvel::app {

// The pieces of the names our documents are saved under, made safe for every file system: the nine characters a
// Windows file name cannot hold (\ / : * ? " < > |) are replaced and control and format characters (line breaks,
// tabs, direction overrides, which would make a name show as another) are dropped; every other character stays. A
// name is bounded as a whole, so that a long name of a client is written rather than refused.
class FileNameText {
public:
    // The text on one line (each line break a blank, UnicodeText::onOneLine; blanks at its ends left out), with
    // each of the nine characters replaced by `replacement` and without controls (UnicodeText::withoutControls).
    static QString withUnsafeReplaced(const QString &text, QChar replacement);
    // A date or a date range ("01.02.2025 - 15.03.2025") without its spaces and with the nine characters made "-".
    static QString compactDate(const QString &dateText);
    // `text` + `suffix` (a date, the extension) as one file name, both without controls: `text` is cut in whole
    // characters so that the whole fits what ReplacingFileWriter can write (UnicodeText::fittedName); the suffix
    // is never cut.
    static QString fitted(const QString &text, const QString &suffix);
};

} // namespace quorvel::app
