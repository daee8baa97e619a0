#pragma once

#include <QString>

namespace quorvel::app {

// The pieces of the names our documents are saved under, made safe for every file system: the nine characters a
// Windows file name cannot hold (\ / : * ? " < > |) are replaced; every other character stays.
class FileNameText {
public:
    // The text with each of the nine characters replaced by `replacement`.
    static QString withUnsafeReplaced(const QString &text, QChar replacement);
    // A date or a date range ("01.02.2025 - 15.03.2025") without its spaces and with the nine characters made "-".
    static QString compactDate(const QString &dateText);
};

} // namespace quorvel::app
