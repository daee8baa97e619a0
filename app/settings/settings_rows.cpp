#include "app/settings/settings_rows.h"

#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace quorvel::app::settings_rows {

namespace {

constexpr int kHelpIconSize = 16;
constexpr int kRowHeight = 34;

} // namespace

QWidget *insetDivider(QWidget *parent, int space)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QVBoxLayout(holder);
    layout->setContentsMargins(0, space, 0, space);
    auto *line = new QFrame(holder);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: %1;").arg(AppColors::css(AppColors::faintWhite(0.1))));
    layout->addWidget(line);
    return holder;
}

QLabel *helpIcon(const QString &toolTip, QWidget *parent)
{
    auto *help = new PlainLabel(parent);
    help->setObjectName(QStringLiteral("helpIcon"));
    help->setPixmap(AppIcons::pixmap(AppIcon::HelpOutline, AppColors::mutedTextOnDark(), kHelpIconSize,
                                     parent ? parent->devicePixelRatioF() : 1.0));
    help->setFixedSize(kHelpIconSize, kHelpIconSize);
    help->setToolTip(toolTip);
    return help;
}

QCheckBox *checkBox(const QString &label, const QString &toolTip, const QString &objectName, QWidget *parent,
                    QWidget **row)
{
    auto *holder = new QWidget(parent);
    auto *line = new QHBoxLayout(holder);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *box = new QCheckBox(label, holder);
    box->setObjectName(objectName);
    box->setCursor(Qt::PointingHandCursor);
    box->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    box->setMinimumHeight(kRowHeight);
    box->setStyleSheet(QStringLiteral("QCheckBox { color: %1; spacing: 10px; }QCheckBox:disabled { color: %2; }")
                           .arg(AppColors::css(AppColors::textOnDark()), AppColors::css(AppColors::mutedTextOnDark())) +
                       AppStyleSheets::checkBoxOnDark(AppColors::primary()));
    line->addWidget(box);
    if (!toolTip.isEmpty())
        line->addWidget(helpIcon(toolTip, holder));
    line->addStretch();
    if (row)
        *row = holder;
    return box;
}

QRadioButton *radioButton(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *button = new QRadioButton(label, parent);
    button->setObjectName(objectName);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    button->setMinimumHeight(kRowHeight);
    const QString primary = AppColors::css(AppColors::primaryMarkOn(AppColors::settingsCardGround()));
    button->setStyleSheet(
        QStringLiteral("QRadioButton { color: %1; spacing: 10px; }"
                       "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 9px;"
                       " border: 2px solid %2; background: transparent; }"
                       "QRadioButton::indicator:checked { border-color: %3; background: qradialgradient(cx: 0.5,"
                       " cy: 0.5, radius: 0.5, fx: 0.5, fy: 0.5, stop: 0 %3, stop: 0.55 %3, stop: 0.6 transparent,"
                       " stop: 1 transparent); }"
                       "QRadioButton:disabled { color: %4; }")
            .arg(AppColors::css(AppColors::textOnDark()), AppColors::css(AppColors::checkBoxBorder()), primary,
                 AppColors::css(AppColors::mutedTextOnDark())));
    return button;
}

QWidget *addIcon(QWidget *parent)
{
    constexpr int kAddIconSize = 18;
    auto *icon = new PlainLabel(parent);
    icon->setObjectName(QStringLiteral("addIcon"));
    icon->setPixmap(AppIcons::pixmap(AppIcon::AddCircle, AppColors::primaryMarkOn(AppColors::settingsCardGround()),
                                     kAddIconSize, parent ? parent->devicePixelRatioF() : 1.0));
    icon->setFixedSize(kAddIconSize, kAddIconSize);
    return icon;
}

QPushButton *clickableRow(const QString &label, const QString &toolTip, const QString &objectName, QWidget *parent,
                          QLabel **help, QWidget *leading)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    button->setAccessibleName(label);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setMinimumHeight(kRowHeight);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: %1px; text-align: left; }"
                                         "QPushButton:hover { background: %2; }")
                              .arg(AppMetrics::kSmallRadius)
                              .arg(AppColors::css(AppColors::faintWhite(0.05))));
    auto *line = new QHBoxLayout(button);
    line->setContentsMargins(8, 0, 8, 0);
    line->setSpacing(8);
    if (leading) {
        leading->setParent(button);
        leading->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(leading);
    }
    auto *text = new PlainLabel(label, button);
    text->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Medium));
    text->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    text->setObjectName(objectName + QStringLiteral("Label"));
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(text);
    QLabel *icon = nullptr;
    if (!toolTip.isEmpty()) {
        icon = helpIcon(toolTip, button);
        line->addWidget(icon);
    }
    line->addStretch();
    if (help)
        *help = icon;
    return button;
}

QLabel *subHeader(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::settingsSectionTitle()));
    return label;
}

QString inputStyleSheet()
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid transparent; border-radius: %3px;"
                          " selection-background-color: %5; }"
                          "QLineEdit:focus { border: 1px solid %4; }")
        .arg(AppColors::css(AppColors::settingsField()), AppColors::css(AppColors::textOnDark()))
        .arg(AppMetrics::kSmallRadius)
        .arg(AppColors::css(AppColors::settingsFieldFocus()),
             AppColors::css(AppColors::primaryMarkOn(
                 AppColors::over(AppColors::settingsField(), AppColors::settingsCardGround()))));
}

} // namespace quorvel::app::settings_rows
