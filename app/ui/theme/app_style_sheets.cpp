#include "app/ui/theme/app_style_sheets.h"

#include "app/ui/theme/app_colors.h"

namespace quorvel::app {

QString AppStyleSheets::textColor(const QColor &color)
{
    return QStringLiteral("color: %1;").arg(AppColors::css(color));
}

QString AppStyleSheets::transparentText(const QColor &color)
{
    return QStringLiteral("color: %1; background: transparent;").arg(AppColors::css(color));
}

QString AppStyleSheets::root(const QColor &primary)
{
    const auto toneColor = [&](double alpha) {
        QColor color = primary;
        color.setAlpha(int(alpha * 255));
        return color;
    };
    const auto tone = [&](double alpha) { return AppColors::css(toneColor(alpha)); };
    // Selected text reads on the tone over its field's ground: the dark panels and dialogs, or a light sheet.
    const auto selectedText = [&](const QColor &ground) {
        return AppColors::css(AppColors::textOn(AppColors::over(toneColor(0.3), ground)));
    };
    // The text of a flat or tool button takes the primary colour where it reads on the button's ground under the
    // press tone (the darkest or lightest it gets), and white or near-black where it does not: on the dark panels and
    // dialogs, and on a light sheet.
    const auto flatText = [&](const QColor &ground) {
        return AppColors::css(AppColors::readableOn(primary, AppColors::over(toneColor(0.2), ground)));
    };
    return QStringLiteral("QLineEdit, QTextEdit, QPlainTextEdit { selection-background-color: %1; "
                          "selection-color: %10; }\n"
                          "#bottomSheet[lightGround=\"true\"] QLineEdit, #bottomSheet[lightGround=\"true\"] QTextEdit, "
                          "#bottomSheet[lightGround=\"true\"] QPlainTextEdit { selection-color: %11; }\n"
                          // Drawn whole by the sheet: one even fill, which the text is chosen for.
                          "QPushButton[filled=\"true\"] { background-color: %2; color: %6; border: 1px solid %2; "
                          "border-radius: 6px; padding: 6px 14px; }\n"
                          "QPushButton[filled=\"true\"]:hover { background-color: %2; border: 1px solid %3; }\n"
                          "QPushButton[flat=\"true\"], QToolButton { color: %13; }\n"
                          "#bottomSheet[lightGround=\"true\"] QPushButton[flat=\"true\"], "
                          "#bottomSheet[lightGround=\"true\"] QToolButton { color: %14; }\n"
                          "QPushButton[flat=\"true\"]:hover, QToolButton:hover { background-color: %4; }\n"
                          "QPushButton:pressed, QToolButton:pressed { background-color: %5; }\n"
                          "QPushButton[flat=\"true\"]:pressed, QToolButton:pressed { border: none; }\n"
                          // A filled button keeps its fill while pressed: its text is chosen for the fill.
                          "QPushButton[filled=\"true\"]:pressed { background-color: %2; border: 1px solid %5; }\n"
                          "QCheckBox::indicator:checked { background-color: %2; border: 1px solid %2; %12 }\n"
                          "QToolTip { color: %7; background-color: %8; border: 1px solid %9; padding: 4px 6px; }\n")
        .arg(tone(0.3), primary.name(QColor::HexRgb), tone(0.1), tone(0.1), tone(0.2),
             AppColors::css(AppColors::textOn(primary)), AppColors::css(AppColors::toolTipText()),
             AppColors::css(AppColors::toolTipBackground()), AppColors::css(AppColors::toolTipBorder()))
        .arg(selectedText(AppColors::dialogBackground()), selectedText(AppColors::sheetBackground()),
             checkMark(primary), flatText(AppColors::dialogBackground()), flatText(AppColors::sheetBackground()));
}

QString AppStyleSheets::checkMark(const QColor &primary)
{
    const bool light = AppColors::textOn(primary) == AppColors::textOnLight();
    return light ? QStringLiteral("image: url(:/assets/images/check_mark_dark.svg);")
                 : QStringLiteral("image: url(:/assets/images/check_mark_white.svg);");
}

QString AppStyleSheets::checkBoxOnDark(const QColor &fill)
{
    return QStringLiteral("QCheckBox::indicator { width: 16px; height: 16px; border-radius: 3px; border: 2px solid %1;"
                          " background: transparent; }"
                          "QCheckBox::indicator:checked { background: %2; border-color: %2; %3 }")
        .arg(AppColors::css(AppColors::checkBoxBorder()), AppColors::css(fill), checkMark(fill));
}

QString AppStyleSheets::thinScrollBar(const QString &selector, const QColor &handle)
{
    return QStringLiteral("%1 QScrollBar:vertical { width: 6px; background: transparent; margin: 0; }"
                          "%1 QScrollBar::handle:vertical { background: %2; border-radius: 3px; min-height: 24px; }"
                          "%1 QScrollBar::add-line, %1 QScrollBar::sub-line { height: 0; }"
                          "%1 QScrollBar::add-page, %1 QScrollBar::sub-page { background: transparent; }")
        .arg(selector, AppColors::css(handle));
}

} // namespace quorvel::app
