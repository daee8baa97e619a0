#include "app/ui/theme/app_colors.h"

#include "app/ui/theme/theme_notifier.h"

namespace quorvel::app {

namespace {
AppColors::ThemeLookup &themeLookup()
{
    static AppColors::ThemeLookup lookup;
    return lookup;
}

QColor rgba(QRgb value)
{
    return QColor::fromRgba(value);
}

// White at an opacity from 0 to 1, rounded to the nearest of 256 steps.
QColor white(qreal opacity)
{
    return QColor(255, 255, 255, qRound(opacity * 255));
}
} // namespace

QColor AppColors::primary()
{
    const ThemeNotifier *theme = themeLookup() ? themeLookup()() : nullptr;
    return theme ? theme->primaryColor() : QColor::fromRgba(ThemeNotifier::kDefaultPrimaryColor);
}

QColor AppColors::textOnPrimary()
{
    return rgba(0xFFFFFFFF);
}

QColor AppColors::screenBackground()
{
    return rgba(0xFF121214);
}

QColor AppColors::screenGradientTop()
{
    return rgba(0xFF202125);
}

QColor AppColors::textOnDark()
{
    return rgba(0xFFFFFFFF);
}

QColor AppColors::mutedTextOnDark()
{
    return rgba(0xFF8A8D93);
}

QColor AppColors::secondaryTextOnDark()
{
    return rgba(0xB3FFFFFF); // white at 70 %
}

QColor AppColors::textButtonDisabled()
{
    return rgba(0x78FFFFFF);
}

QColor AppColors::dialogBackground()
{
    return rgba(0xFF2E3138);
}

QColor AppColors::dialogBarrier()
{
    return rgba(0x8A000000); // black at 54 %
}

QColor AppColors::dialogText()
{
    return white(0.9);
}

QColor AppColors::dialogDisabledText()
{
    return white(0.38);
}

QColor AppColors::dialogDisabledFill()
{
    return white(0.12);
}

QColor AppColors::menuBackground()
{
    return rgba(0xFF26272B);
}

QColor AppColors::menuBorder()
{
    return rgba(0xFF3C3E44);
}

QColor AppColors::menuSeparator()
{
    return rgba(0x14FFFFFF);
}

QColor AppColors::menuShadow()
{
    return rgba(0x6E000000);
}

QColor AppColors::tileBackground()
{
    return rgba(0xFF24272D);
}

QColor AppColors::checkBoxBorder()
{
    return rgba(0xB4FFFFFF);
}

QColor AppColors::handleBar()
{
    return rgba(0xF21E1E1E);
}

QColor AppColors::handleShadow()
{
    return rgba(0x40000000);
}

QColor AppColors::pageDotActive()
{
    return rgba(0x8CFFFFFF); // white at 55 %
}

QColor AppColors::pageDotInactive()
{
    return rgba(0x40FFFFFF); // white at 25 %
}

QColor AppColors::glassTint()
{
    return rgba(0x1CFFFFFF);
}

QColor AppColors::glassRim()
{
    return rgba(0x2DFFFFFF);
}

QColor AppColors::glassRimHover()
{
    return rgba(0x5AFFFFFF);
}

QColor AppColors::glassGlow()
{
    return rgba(0x3CFFFFFF);
}

QColor AppColors::glassIcon()
{
    QColor color(Qt::white);
    color.setAlphaF(0.82);
    return color;
}

QColor AppColors::shade()
{
    return rgba(0xFF000000);
}

QColor AppColors::sheetBackground()
{
    return rgba(0xFFFFFFFF);
}

QColor AppColors::sheetText()
{
    return rgba(0xFF1C1C1C);
}

QColor AppColors::sheetHint()
{
    return rgba(0xFF8A8A8A);
}

QColor AppColors::suggestionBorder()
{
    return rgba(0xFFD0D0D0);
}

QColor AppColors::suggestionSelection()
{
    return rgba(0xFFE8EFEE);
}

QColor AppColors::matchHighlight()
{
    return rgba(0xFF94C878);
}

QColor AppColors::calendarHeaderText()
{
    return rgba(0xFFB0B0B0);
}

QColor AppColors::calendarUnavailable()
{
    return rgba(0xFF808080);
}

QColor AppColors::calendarPickedDay()
{
    return rgba(0xFFD71B0E);
}

QColor AppColors::ratingStar()
{
    return rgba(0xFFFFC107);
}

QColor AppColors::ratingWarning()
{
    return rgba(0xFFFDC305);
}

QColor AppColors::errorRed()
{
    return rgba(0xFFE53935);
}

QColor AppColors::snackInfo()
{
    return rgba(0xFF58B0F8);
}

QColor AppColors::snackSuccess()
{
    return primary();
}

QColor AppColors::snackError()
{
    return rgba(0xFFB9251B);
}

QColor AppColors::snackBorder()
{
    return white(0.036);
}

QColor AppColors::snackbarError()
{
    return rgba(0xFFF44336);
}

QColor AppColors::storageOk()
{
    return rgba(0xFF69F0AE);
}

QColor AppColors::storageWarning()
{
    return rgba(0xFFFFAB40);
}

QColor AppColors::storageError()
{
    return rgba(0xFFFF5252);
}

QColor AppColors::storageReadOnly()
{
    return rgba(0xFFFF6E40);
}

QColor AppColors::scaleWarningBackground()
{
    return rgba(0xE6141414);
}

QColor AppColors::scaleWarningText()
{
    return rgba(0xFFFF8C8C);
}

QColor AppColors::startupFailureText()
{
    return rgba(0xFFFF0000);
}

QString AppColors::css(const QColor &color)
{
    if (color.alpha() == 255)
        return color.name(QColor::HexRgb);
    return QStringLiteral("rgba(%1, %2, %3, %4)")
        .arg(color.red())
        .arg(color.green())
        .arg(color.blue())
        .arg(color.alpha());
}

void AppColors::setThemeLookup(ThemeLookup lookup)
{
    themeLookup() = std::move(lookup);
}

} // namespace quorvel::app
