#pragma once

#include <QFont>
#include <QString>

namespace quorvel::app {

// The interface's own typefaces, loaded from the program's fonts folder at start (engine::FontLoader).
class AppFonts {
public:
    static inline const QString kDmSans = QStringLiteral("DM Sans");
    static inline const QString kAzeretMono = QStringLiteral("Azeret Mono");
    // The pixel face of the hidden games.
    static inline const QString kPixelifySans = QStringLiteral("Pixelify Sans");

    // Sizes in logical pixels: small text (menus, card descriptions, the calendar's days), body text, titles.
    static constexpr int kSmallPixels = 13;
    static constexpr int kBodyPixels = 14;
    static constexpr int kTitlePixels = 16;
    // Large text in points: the bottom sheets' page titles and the start-up failure.
    static constexpr int kLargePoints = 18;

    // DM Sans at a size in logical pixels.
    static QFont dmSans(int pixelSize, QFont::Weight weight = QFont::Normal);
    // The monospaced face of running times, at a size in logical pixels, in the face of the weight.
    static QFont azeretMono(int pixelSize, QFont::Weight weight = QFont::Normal);
    // The games' pixel face at a size in logical pixels, bold unless told.
    static QFont pixelifySans(int pixelSize, QFont::Weight weight = QFont::Bold);
    // The font files hold each weight but Regular and Bold as a family of its own ("Azeret Mono Thin"), which Qt finds
    // by that name only: the family of the weight's face when it is loaded, else the family itself.
    static QString faceFamily(const QString &family, QFont::Weight weight);

    // Makes DM Sans at the body size the application's font, so every widget, page and dialog is drawn in it unless
    // it names another face: set once by the root, not widget by widget.
    static void applyAsDefault();
    // Waits for the bundled faces the main screen draws first to be loaded and loads them (DM Sans at its weights,
    // the icon font), so that the screen built next draws its first frame in them.
    static void loadFirstScreenFaces();
};

} // namespace quorvel::app
