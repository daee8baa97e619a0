#pragma once

#include <QString>

namespace quorvel::engine {

// Makes the fonts that ship with the program (fetched into the build tree, never installed system-wide) known to
// Qt, so widgets can ask for their families by name.
class FontLoader {
public:
    // The program's fonts folder: "fonts" beside the folder of the executable (build/fonts for build/host/quorvel).
    static QString bundledFontsFolder();

    // Loads every font file of bundledFontsFolder(); answers how many files were newly loaded.
    static int loadBundledFonts();

    // Loads every font file (.ttf, .otf, .woff, .woff2) of `folder` that is not loaded yet; answers how many were
    // newly loaded. A missing folder or a file Qt cannot read loads nothing and is only logged.
    static int loadFontsFrom(const QString &folder);
};

} // namespace quorvel::engine
