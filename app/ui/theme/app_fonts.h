#pragma once

#include <QFont>
#include <QString>

namespace quorvel::app {

// The interface's own typefaces, loaded from the program's fonts folder at start (engine::FontLoader).
class AppFonts {
public:
    static inline const QString kDmSans = QStringLiteral("DM Sans");

    // DM Sans at a size in logical pixels.
    static QFont dmSans(int pixelSize, QFont::Weight weight = QFont::Normal);
};

} // namespace quorvel::app
