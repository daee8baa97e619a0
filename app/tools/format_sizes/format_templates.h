#pragma once

#include <QString>

namespace quorvel::app {

// The empty template files of the format page (built in, see make_templates.py) and the copies the user opens. A
// copy goes into the user's private temporary folder, never under a fixed name in the shared one, where another
// user could have put a file or a link in its place.
class FormatTemplates {
public:
    // The built-in template: ":/assets/placeholders/<format>.<extension>".
    static QString assetPath(const QString &format, const QString &extension);
    // Whether the program has that template.
    static bool exists(const QString &format, const QString &extension);
    // The copy's file name: "Szablon_<format>.<extension>".
    static QString copyName(const QString &format, const QString &extension);

    // Writes a fresh copy of the template into `folder` (created when missing) through a temporary file renamed into
    // place, and answers its path. Whatever had the copy's name before (an earlier copy, even one the user changed,
    // or a link) is replaced, never written through. Reads and writes the whole file: call it off the UI thread.
    // Throws std::runtime_error when there is no folder, no such template or the copy cannot be written.
    static QString writeCopy(const QString &format, const QString &extension, const QString &folder);
};

} // namespace quorvel::app
