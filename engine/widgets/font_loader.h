#pragma once

#include <QString>

namespace quorvel::engine {

// Makes the fonts that ship with the program (fetched into the build tree, never installed system-wide) known to
// Qt, so widgets can ask for their families by name.
class FontLoader {
public:
    // The program's fonts folder: "fonts" beside the folder of the executable (build/fonts for build/host/quorvel).
    static QString bundledFontsFolder();

    // The files of DM Sans, the face of the first screen: loaded first, the others after it.
    static inline const QString kFirstScreenFonts = QStringLiteral("dm-sans-*");

    // Loads the font files of bundledFontsFolder() whose names match `namePattern` (all of them by default);
    // answers how many files were newly loaded.
    static int loadBundledFonts(const QString &namePattern = QStringLiteral("*"));

    // Loads every bundled font on a worker of the global thread pool, the first screen's face first, so the first
    // frame does not wait for font files. Once per process; later calls do nothing.
    static void loadBundledFontsInBackground();
    static void loadFontsInBackground(const QString &folder);

    // Blocks until the first screen's face is loaded when a background load runs; answers at once otherwise.
    static void waitForFirstScreenFonts();

    // Loads every font file (.ttf, .otf, .woff, .woff2) of `folder` whose name matches `namePattern` and that is
    // not loaded yet; answers how many were newly loaded. A missing folder or a file Qt cannot read loads nothing
    // and is only logged. Safe from any thread.
    static int loadFontsFrom(const QString &folder, const QString &namePattern = QStringLiteral("*"));
};

} // namespace quorvel::engine
