#pragma once

#include <QColor>
#include <QString>

#include <functional>

namespace quorvel::app {

class ThemeNotifier;

// Every colour of the interface, named for what it colours. Code that does not follow changes reads them when it
// builds, and takes a new colour at its next build; code that must follow a change of the primary colour at once
// listens to ThemeNotifier itself.
class AppColors {
public:
    // The running root's primary colour, read without listening; the default 0xFF60827D while there is no root.
    static QColor primary();
    // Text and marks drawn on the primary colour: filled buttons, ticked boxes.
    static QColor textOnPrimary();

    // The main screen: its background, which a gradient from a lighter top leads into below the header.
    static QColor screenBackground();
    static QColor screenGradientTop();
    // Text and icons on the dark surfaces, full and muted (the second heading line, the options button).
    static QColor textOnDark();
    static QColor mutedTextOnDark();
    // A description beside a title on a dark card, dimmer than the body text.
    static QColor secondaryTextOnDark();
    // A text button on a dark card that cannot be pressed now (also its busy ring).
    static QColor textButtonDisabled();

    // The dialogs' card, also that of the deadline picker and the storage banner, and the barrier below a dialog.
    static QColor dialogBackground();
    static QColor dialogBarrier();
    // The dialogs' title and body text (white at 90 %), and a dialog button's text and fill while disabled.
    static QColor dialogText();
    static QColor dialogDisabledText();
    static QColor dialogDisabledFill();

    // The menus of the main screen (options menu, tool bubbles): panel, rim, separator and the shadow below.
    static QColor menuBackground();
    static QColor menuBorder();
    static QColor menuSeparator();
    static QColor menuShadow();
    // A row tile of a list in a dialog, and the outline of its unticked box.
    static QColor tileBackground();
    static QColor checkBoxBorder();
    // The handle that hides the panel, and its shadow.
    static QColor handleBar();
    static QColor handleShadow();
    // The main screen's page dots, for the page shown and the other.
    static QColor pageDotActive();
    static QColor pageDotInactive();
    // The floating glass buttons: tint, rim (at rest and hovered), the glow of the rim while hovered, the icon.
    static QColor glassTint();
    static QColor glassRim();
    static QColor glassRimHover();
    static QColor glassGlow();
    static QColor glassIcon();
    // What darkens the blurred content below; each layer chooses its opacity.
    static QColor shade();

    // The bottom sheets: a white page with near-black text, grey hints, and the suggestion lists of their fields.
    static QColor sheetBackground();
    static QColor sheetText();
    static QColor sheetHint();
    static QColor suggestionBorder();
    static QColor suggestionSelection();
    // The letters of a suggestion that match what was typed.
    static QColor matchHighlight();

    // The deadline picker's day grid: weekday names, days that cannot be picked (and arrows that lead nowhere),
    // the picked day's disc.
    static QColor calendarHeaderText();
    static QColor calendarUnavailable();
    static QColor calendarPickedDay();

    // Ratings: the stars, the warning about a low rating, and the error mark when the rating cannot be read.
    static QColor ratingStar();
    static QColor ratingWarning();
    static QColor errorRed();

    // The top notices by kind (success follows the primary colour), their rim, and the bottom error bar.
    static QColor snackInfo();
    static QColor snackSuccess();
    static QColor snackError();
    static QColor snackBorder();
    static QColor snackbarError();

    // The storage health states: fine, missing or slow, no access or no room, read-only.
    static QColor storageOk();
    static QColor storageWarning();
    static QColor storageError();
    static QColor storageReadOnly();

    // The notice over the window when the display is scaled past what the panel supports.
    static QColor scaleWarningBackground();
    static QColor scaleWarningText();
    // The message shown instead of the panel when start-up fails.
    static QColor startupFailureText();

    // The colour as a style sheet or HTML value: "#rrggbb" when opaque, "rgba(r, g, b, a)" (alpha 0 to 255) else.
    static QString css(const QColor &color);

    // How primary() finds the root's ThemeNotifier: installed by the root when it is built and removed (an empty
    // function) when it is torn down. A lookup that gives null counts as no root.
    using ThemeLookup = std::function<ThemeNotifier *()>;
    static void setThemeLookup(ThemeLookup lookup);
};

} // namespace quorvel::app
