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
    // Text and marks drawn on the primary colour: filled buttons, ticked boxes. White where white reads well on it,
    // near-black otherwise (see textOn).
    static QColor textOnPrimary() { return textOn(primary()); }
    // Text drawn on a ground: white when white reaches a contrast of 4.5 to 1 on it (the WCAG measure for body text),
    // near-black otherwise, which then always does. A translucent ground counts as laid over black.
    static QColor textOn(const QColor &ground);
    // Text or a mark that should take `preferred` (a text button in the primary colour, white at 90 % on a filled
    // button) drawn on an opaque ground: `preferred` as seen over the ground when that reaches 4.5 to 1 on it,
    // else textOn(ground).
    static QColor readableOn(const QColor &preferred, const QColor &ground);
    // The near-black of text on light grounds.
    static QColor textOnLight() { return QColor::fromRgba(0xFF050505); }

    // The contrasts that what is drawn must reach against what lies under it (the WCAG measures): text, and the
    // icons, outlines and other marks that carry meaning.
    static constexpr double kTextContrast = 4.5;
    static constexpr double kMarkContrast = 3.0;
    // A colour (the primary colour or one made from it) drawn on a ground, made readable there: `color` itself when,
    // as seen over the ground, it reaches `minimum` against it with a tenth to spare (for smoothed thin strokes);
    // else the nearest tone of its hue, lighter on a dark ground and darker on a light one, that does (opaque). A
    // translucent ground counts as laid over black.
    static QColor readableVariant(const QColor &color, const QColor &ground, double minimum);
    // The primary colour as text on a ground (4.5 to 1), and as an icon, outline or other mark on it (3 to 1).
    static QColor primaryTextOn(const QColor &ground) { return readableVariant(primary(), ground, kTextContrast); }
    static QColor primaryMarkOn(const QColor &ground) { return readableVariant(primary(), ground, kMarkContrast); }
    // The contrast ratio of two opaque colours by their relative luminance, from 1 (alike) to 21 (black and white).
    static double contrastRatio(const QColor &a, const QColor &b);
    // A translucent colour laid over an opaque ground: the opaque colour seen.
    static QColor over(const QColor &top, const QColor &ground);

    // The main screen: its background, which a gradient from a lighter top leads into below the header.
    static QColor screenBackground() { return QColor::fromRgba(0xFF121214); }
    static QColor screenGradientTop() { return QColor::fromRgba(0xFF202125); }
    // The opaque grounds that what is drawn in the primary colour must read on, where a surface is translucent or
    // varies: a command center pane (and a dashboard card) on the screen, and a settings card at the page's top.
    static QColor paneGround() { return over(commandCenterPane(), screenBackground()); }
    static QColor settingsCardGround() { return over(settingsCard(), settingsTop()); }
    // Text and icons on the dark surfaces, full and muted (the second heading line, the options button).
    static QColor textOnDark() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor mutedTextOnDark() { return QColor::fromRgba(0xFF8A8D93); }
    // A description beside a title on a dark card, dimmer than the body text.
    static QColor secondaryTextOnDark() { return QColor::fromRgba(0xB3FFFFFF); } // white at 70 %
    // A text button on a dark card that cannot be pressed now (also its busy ring).
    static QColor textButtonDisabled() { return QColor::fromRgba(0x78FFFFFF); }
    // A text button on a dark card that steps back (a dialog's "Cancel" beside its answers): grey, yet readable.
    static QColor quietTextButton() { return white(0.62); }
    // A light hover over a control on a dark card (white at 9.4 %).
    static QColor hoverOnDark() { return QColor::fromRgba(0x18FFFFFF); }

    // The dialogs' card, also that of the deadline picker and the storage banner, and the barrier below a dialog.
    static QColor dialogBackground() { return QColor::fromRgba(0xFF2E3138); }
    static QColor dialogBarrier() { return QColor::fromRgba(0x8A000000); } // black at 54 %
    // A dialog's card that lets the screen below show through a little (the statistics archive).
    static QColor translucentDialogBackground() { return QColor::fromRgba(0xF01B1C20); } // at 94 %
    // The dialogs' title and body text (white at 90 %), and a dialog button's text and fill while disabled.
    static QColor dialogText() { return white(0.9); }
    static QColor dialogDisabledText() { return white(0.38); }
    static QColor dialogDisabledFill() { return white(0.12); }

    // The menus of the main screen (options menu, tool bubbles): panel, rim, separator and the shadow below.
    static QColor menuBackground() { return QColor::fromRgba(0xFF26272B); }
    static QColor menuBorder() { return QColor::fromRgba(0xFF3C3E44); }
    static QColor menuSeparator() { return QColor::fromRgba(0x14FFFFFF); }
    static QColor menuShadow() { return QColor::fromRgba(0x6E000000); }
    // Tool tips: the menus' dark panel and rim with white text, on the dark screens and the white pages alike.
    static QColor toolTipBackground() { return menuBackground(); }
    static QColor toolTipBorder() { return menuBorder(); }
    static QColor toolTipText() { return textOnDark(); }
    // The track of a progress bar on a dark card, below the primary colour's fill.
    static QColor progressTrack() { return QColor::fromRgba(0xFF424242); }
    // The range slider (on light and dark pages alike): its track outside the chosen range, the primary colour at
    // 30 %, and the halo around a handle being dragged, at 20 %.
    static QColor sliderInactiveTrack();
    static QColor sliderHalo();
    // A row tile of a list in a dialog, and the outline of its unticked box.
    static QColor tileBackground() { return QColor::fromRgba(0xFF24272D); }
    static QColor checkBoxBorder() { return QColor::fromRgba(0xB4FFFFFF); }
    // The handle that hides the panel, and its shadow.
    static QColor handleBar() { return QColor::fromRgba(0xF21E1E1E); }
    static QColor handleShadow() { return QColor::fromRgba(0x40000000); }
    // The main screen's page dots, for the page shown and the other.
    static QColor pageDotActive() { return QColor::fromRgba(0x8CFFFFFF); }   // white at 55 %
    static QColor pageDotInactive() { return QColor::fromRgba(0x40FFFFFF); } // white at 25 %
    // The floating glass buttons: tint, rim (at rest and hovered), the glow of the rim while hovered, the icon.
    static QColor glassTint() { return QColor::fromRgba(0x1CFFFFFF); }
    static QColor glassRim() { return QColor::fromRgba(0x2DFFFFFF); }
    static QColor glassRimHover() { return QColor::fromRgba(0x5AFFFFFF); }
    static QColor glassGlow() { return QColor::fromRgba(0x3CFFFFFF); }
    static QColor glassIcon() { return white(0.82); }
    // What darkens the blurred content below; each layer chooses its opacity.
    static QColor shade() { return QColor::fromRgba(0xFF000000); }

    // The bottom sheets: a white page with near-black text, grey hints, and the suggestion lists of their fields.
    static QColor sheetBackground() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor sheetText() { return QColor::fromRgba(0xFF1C1C1C); }
    // Grey text on the white sheet, at 4.5:1 and a little more.
    static QColor sheetHint() { return QColor::fromRgba(0xFF707070); }
    static QColor suggestionBorder() { return QColor::fromRgba(0xFFD0D0D0); }
    static QColor suggestionSelection() { return QColor::fromRgba(0xFFE8EFEE); }
    // The letters of a suggestion that match what was typed: this green, toned to read on the row it is drawn on.
    static QColor matchHighlight() { return QColor::fromRgba(0xFF94C878); }

    // The client tiles of the clients page: frame and fill of a client with a contract, and the red of a client
    // without one (its frame at 60 %, its fill at 10 %, its warning line in full).
    static QColor clientTileFrame() { return QColor::fromRgba(0xFFBDBDBD); }
    static QColor clientTileFill() { return QColor::fromRgba(0x149E9E9E); } // grey at 8 %
    static QColor contractMissing() { return QColor::fromRgba(0xFFF44336); }

    // The deadline picker's day grid: weekday names, days that cannot be picked (and arrows that lead nowhere),
    // the picked day's disc.
    static QColor calendarHeaderText() { return QColor::fromRgba(0xFFB0B0B0); }
    static QColor calendarUnavailable() { return QColor::fromRgba(0xFF808080); }
    static QColor calendarPickedDay() { return QColor::fromRgba(0xFFD71B0E); }

    // The deadlines list: a row's grey ground and thin rim, the handle of the list's scroll bar, the days ahead (and
    // "today") in green, days and minutes past in red, and what a row of today pulses to as its deadline comes close:
    // green at an hour, half an hour, 25 and 20 minutes, red in the last 15 minutes.
    static QColor deadlineRow() { return QColor::fromRgba(0x8851545D); }
    static QColor deadlineRowBorder() { return white(0.08); }
    static QColor deadlineScrollHandle() { return white(0.22); }
    static QColor deadlineAhead() { return QColor::fromRgba(0xFF98CB42); }
    static QColor deadlinePassed() { return QColor::fromRgba(0xFFFF1E0E); }
    static QColor deadlinePulseApproaching() { return QColor::fromRgba(0xC8658249); }
    static QColor deadlinePulseImminent() { return QColor::fromRgba(0xE6B21604); }
    // The deadline calendar: the red disc of a day with deadlines, and the days of the neighbouring months.
    static QColor calendarDeadlineDay() { return QColor::fromRgba(0xFFD71B0E); }
    static QColor calendarOtherMonthDay() { return QColor::fromRgba(0xFF6B6E75); }

    // Ratings: the stars, the warning about a low rating, and the error mark when the rating cannot be read.
    static QColor ratingStar() { return QColor::fromRgba(0xFFFFC107); }
    static QColor ratingWarning() { return QColor::fromRgba(0xFFFDC305); }
    static QColor errorRed() { return QColor::fromRgba(0xFFE53935); }

    // The top notices by kind (success follows the primary colour), their rim, and the bottom error bar.
    static QColor snackInfo() { return QColor::fromRgba(0xFF58B0F8); }
    static QColor snackSuccess();
    static QColor snackError() { return QColor::fromRgba(0xFFB9251B); }
    static QColor snackBorder() { return white(0.036); }
    static QColor snackbarError() { return QColor::fromRgba(0xFFF44336); }
    // A plain bottom snack bar that reports without alarm.
    static QColor snackbarPlain() { return QColor::fromRgba(0xFF323232); }

    // The settings page: its ground from top to bottom, the translucent section cards and their grey titles, the
    // fill and focus rim of its text fields, and the storage tile's grounds when the orders folder is fine (green at
    // 12 %, inside the fine state's colour at 65 %) and when it is not.
    static QColor settingsTop() { return QColor::fromRgba(0xFF35393F); }
    static QColor settingsBottom() { return QColor::fromRgba(0xFF121314); }
    static QColor settingsCard() { return white(0.06); }
    static QColor settingsSectionTitle() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor settingsField() { return white(0.08); }
    static QColor settingsFieldFocus() { return white(0.35); }
    static QColor settingsStorageOkGround() { return QColor::fromRgba(0x1F4CAF50); }
    static QColor settingsStorageOkRim() { return QColor::fromRgba(0xA669F0AE); }
    static QColor settingsStorageProblemGround() { return QColor::fromRgba(0xFF55393D); }

    // The storage health states: fine, missing or slow, no access or no room, read-only.
    static QColor storageOk() { return QColor::fromRgba(0xFF69F0AE); }
    static QColor storageWarning() { return QColor::fromRgba(0xFFFFAB40); }
    static QColor storageError() { return QColor::fromRgba(0xFFFF5252); }
    static QColor storageReadOnly() { return QColor::fromRgba(0xFFFF6E40); }

    // The notice over the window when the display is scaled past what the panel supports.
    static QColor scaleWarningBackground() { return QColor::fromRgba(0xE6141414); }
    static QColor scaleWarningText() { return QColor::fromRgba(0xFFFF8C8C); }
    // The first-run configurator: its near-black frame, the timeline's column and rim, the accent of chosen rows,
    // focused fields and the busy ring, the green of steps done, folder icons in its previews, its error bar
    // (red 700), and the faint white of borders and fills on it.
    static QColor configuratorBackground() { return QColor::fromRgba(0xFF141414); }
    static QColor configuratorTimeline() { return QColor::fromRgba(0xFF1A1A1A); }
    static QColor configuratorAccent() { return QColor::fromRgba(0xFF5D7F7C); }
    static QColor configuratorDone() { return QColor::fromRgba(0xFF9ED50C); }
    static QColor folderYellow() { return QColor::fromRgba(0xFFFFD560); }
    static QColor configuratorError() { return QColor::fromRgba(0xFFD32F2F); }
    static QColor configuratorField() { return QColor::fromRgba(0xFF1F1F1F); }
    static QColor faintWhite(qreal opacity) { return white(opacity); }

    // The order card: its ground and outline (dark red when the order is archived), its folder icon, the check of an
    // order sent for approval, the lock of a closed order and the settled badge.
    static QColor orderCard() { return QColor::fromRgba(0xFF35363C); }
    static QColor orderCardArchived() { return QColor::fromRgba(0xFF3C1E1E); }
    static QColor orderCardOutline() { return QColor::fromRgba(0x855C6068); }
    static QColor orderCardArchivedOutline() { return QColor::fromRgba(0x99FF0000); }
    static QColor orderFolderIcon() { return QColor::fromRgba(0xFFAEAEAE); }
    static QColor orderSentCheck() { return QColor::fromRgba(0xFF236EAB); }
    static QColor orderClosedLock() { return QColor::fromRgba(0xFF5C5C5C); }
    static QColor orderSettled() { return QColor::fromRgba(0xFF6FAE6A); }
    // The actions under a slid order card: send for approval, accepted, duplicate, delete.
    static QColor orderActionSend() { return QColor::fromRgba(0xFF677A8A); }
    static QColor orderActionAccepted() { return QColor::fromRgba(0xFF1C639D); }
    static QColor orderActionDuplicate() { return QColor::fromRgba(0xFFB4E73D); }
    static QColor orderActionDelete() { return QColor::fromRgba(0xFFA02016); }
    // The order card's preview thumbnail: the empty tile and its camera, the eye beside a picture; the magnifier over
    // it (black at 54 %) and its shadow (black at 30 %).
    static QColor thumbnailPlaceholder() { return QColor::fromRgba(0xFF3A3C3E); }
    static QColor thumbnailPlaceholderIcon() { return QColor::fromRgba(0xFF515050); }
    static QColor thumbnailEye() { return QColor::fromRgba(0xFF5F5D5D); }
    static QColor magnifierBackground() { return QColor::fromRgba(0x8A000000); }
    static QColor magnifierShadow() { return QColor::fromRgba(0x4D000000); }

    // The command center's panes and the cards inside them: a translucent dark fill inside a thin grey rim.
    static QColor commandCenterPane() { return QColor::fromRgba(0x4D000000); }       // black at 30 %
    static QColor commandCenterPaneBorder() { return QColor::fromRgba(0x4D9E9E9E); } // grey at 30 %

    // The orders screen's button back to the top of a long list: its disc idle and while it runs, and the track of its
    // progress ring.
    static QColor scrollToTopIdle() { return QColor::fromRgba(0x61737373); }
    static QColor scrollToTopRunning() { return QColor::fromRgba(0x8C737373); }
    static QColor scrollToTopTrack() { return QColor::fromRgba(0x3C737373); }

    // The order card's note field (its text while the note is marked overdue, its hint, and its icon otherwise: the
    // primary colour at 60 %), and the badge of an order sent for approval (texts, check).
    static QColor noteOverdue() { return QColor::fromRgba(0xFFFF5252); }
    static QColor noteHint() { return QColor::fromRgba(0xFF9E9E9E); }
    static QColor noteIcon();
    static QColor acceptanceText() { return QColor::fromRgba(0xFF4C94CE); }
    static QColor acceptanceCheck() { return QColor::fromRgba(0xFF236EAB); }

    // Session chips: an idle chip, the state of a paused one, and a session over its time budget.
    static QColor chipIdle() { return QColor::fromRgba(0xFF30343B); }
    static QColor chipPaused() { return QColor::fromRgba(0xFFF9A825); }
    static QColor chipOverBudget() { return QColor::fromRgba(0xFF8B2F3B); }

    // The timer bar: its time text, the red phase of its blink while paused by the application in front, the olive of
    // a pomodoro work phase, and the pomodoro's progress pie (a translucent light grey disc under a green sector).
    static QColor timerText() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor timerBlink() { return QColor::fromRgba(0xFFF44336); }
    static QColor pomodoroWork() { return QColor::fromRgba(0xFF888E1D); }
    static QColor pomodoroPieTrack() { return QColor::fromRgba(0x1EE0E0E0); }
    static QColor pomodoroPieFill() { return QColor::fromRgba(0xFF799746); }

    // The goal gauge: the track under its arc (grey at 20 %), the goal badges by tier, the white ring and icon on a
    // badge, the badge's shadow (black at 30 %), and the bursts of an achievement: the white spark among a tier's
    // stars and the five colours of the burst at 100 %.
    static QColor gaugeTrack() { return QColor::fromRgba(0x339E9E9E); }
    static QColor badgeBronze() { return QColor::fromRgba(0xFFCD7F32); }
    static QColor badgeSilver() { return QColor::fromRgba(0xFFC0C0C0); }
    static QColor badgeGold() { return QColor::fromRgba(0xFFFFD700); }
    static QColor badgeMark() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor badgeShadow() { return QColor::fromRgba(0x4D000000); }
    static QColor burstSpark() { return white(0.8); }
    static QColor goalBurst(int index);
    static constexpr int kGoalBurstColors = 5;

    // The revenue chart: the previous month's line and the top and bottom of the gradient under it, the top and
    // bottom opacities of the gradient under the current month's line (in the primary colour), and the tool tip of
    // a touched point.
    static QColor previousRevenueLine() { return QColor::fromRgba(0xFF616060); }
    static QColor previousRevenueAreaTop() { return QColor(150, 148, 148, qRound(0.0765 * 255)); }
    static QColor previousRevenueAreaBottom() { return QColor(83, 81, 81, qRound(0.153 * 255)); }
    static constexpr qreal kRevenueAreaTopOpacity = 0.0765;
    static constexpr qreal kRevenueAreaBottomOpacity = 0.153;
    static QColor chartToolTipBackground() { return QColor::fromRgba(0xBA40403F); }
    static QColor chartToolTipText() { return QColor::fromRgba(0xFFFFFFFF); }

    // The reference board: its ground, the selected picture's frame and the fill of its handle dots, the layer over a
    // picture being deleted (black at 54 %), and the round buttons over the board (black at 54 %).
    static QColor referenceBoardBackground() { return QColor::fromRgba(0xFF1E1E1E); }
    static QColor referenceBoardSelection() { return QColor::fromRgba(0xFF2196F3); }
    static QColor referenceBoardHandle() { return QColor::fromRgba(0xFFFFFFFF); }
    static QColor referenceBoardDeletionShade() { return QColor::fromRgba(0x8A000000); }
    static QColor referenceBoardButton() { return QColor::fromRgba(0x8A000000); }

    // The message shown instead of the panel when start-up fails.
    static QColor startupFailureText() { return QColor::fromRgba(0xFFFF0000); }

    // The colour as a style sheet or HTML value: "#rrggbb" when opaque, "rgba(r, g, b, a)" (alpha 0 to 255) else.
    static QString css(const QColor &color);

    // How primary() finds the root's ThemeNotifier: installed by the root when it is built and removed (an empty
    // function) when it is torn down. A lookup that gives null counts as no root.
    using ThemeLookup = std::function<ThemeNotifier *()>;
    static void setThemeLookup(ThemeLookup lookup);

private:
    // White at an opacity from 0 to 1, rounded to the nearest of 256 steps.
    static QColor white(qreal opacity) { return QColor(255, 255, 255, qRound(opacity * 255)); }
};

} // namespace quorvel::app
