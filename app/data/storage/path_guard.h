#pragma once

#include "app/core/unicode_text.h"

#include <QString>

#include <QtGlobal>

namespace quorvel::app {

// Turns names that users typed (clients, orderers, the catalog, custom subfolders) into folder names that stay where
// they are put, and tells whether a path lies inside a folder. A name never reaches the disk as a separator, a drive
// or root prefix, a control character, "." or "..", or a name reserved for a device.
class PathGuard {
public:
    // The most bytes one folder name may take (in UTF-8) on the file systems a catalog lives on; a longer name is
    // refused by the system ("File name too long").
    static constexpr qsizetype kMaxNameBytes = 255;

    // A name of user text followed by what the program puts after it, cut to fit.
    using FittedName = UnicodeText::FittedName;
    // `text` + `suffix`, with `text` cut to fit `maxBytes` bytes of UTF-8 in whole characters
    // (UnicodeText::fittedName).
    static FittedName fitted(const QString &text, const QString &suffix = QString(),
                             qsizetype maxBytes = kMaxNameBytes);

    // The name as one folder name: "/", "\" and ":" become "-", control characters are dropped. Nothing is refused.
    static QString sanitizeComponent(const QString &name);
    // The text without control characters (Unicode category Cc) and format controls (Cf: the bidirectional overrides
    // and isolates, zero-width characters), which would make a folder's name show as another name.
    static QString withoutControls(const QString &text);
    // Whether a new name (one the user types for a client, a subfolder) may become a folder name: sanitizeComponent
    // makes it one, cut to fit as component() cuts it (fitted()), that shows: not empty, nor only dots, blanks and
    // characters drawn as nothing (combining marks, the Hangul fillers, the Braille blank, default-ignorable
    // characters), and no device name of Windows (CON, PRN, AUX, NUL, COM1-9, LPT1-9, any case, with or without an
    // extension), which would not make a folder when the catalog is opened there. Screens ask it to tell the user in
    // their language.
    static bool isUsableComponent(const QString &name);
    // Whether the name makes a folder name at all, as component() takes it: not empty, nor only dots and blanks, nor a
    // device name, once sanitized and cut to fit. A name already in the register (a client an earlier version took
    // with only combining marks) keeps the folder it was given, though a new name like it is refused.
    static bool makesFolderName(const QString &name);
    // sanitizeComponent, refusing (FolderNameError naming `what`) a name that makes no folder name (makesFolderName).
    // A name longer than kMaxNameBytes is cut to fit (fitted()).
    static QString component(const QString &name, const QString &what);
    // The same for user text followed by a suffix of the program's (both made safe), the text cut so that the
    // whole fits; tells whether it was cut.
    static FittedName component(const QString &name, const QString &what, const QString &suffix);
    // A relative path of one or more folder names separated by "/" or "\": every name as by component(), empty names
    // (a leading or doubled separator) left out; joined by "/". An empty text gives the empty text.
    static QString relativeFolders(const QString &path, const QString &what);

    // The path made absolute and clean, with the part that exists resolved through links.
    static QString resolved(const QString &path);
    // How many folder levels `path` lies below `folder` (1 for a direct child), or -1 when it is not inside it
    // (the folder itself included). Both are compared resolved.
    static int depthInside(const QString &path, const QString &folder);
    static bool isInside(const QString &path, const QString &folder) { return depthInside(path, folder) > 0; }
};

} // namespace quorvel::app
