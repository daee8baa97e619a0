#include "app/settings/appearance/appearance_section.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/appearance/appearance_settings.h"
#include "app/settings/appearance/color_choice_dialog.h"
#include "app/settings/settings_rows.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPointer>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kSwatch = 18;

QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    return label;
}

QComboBox *dropDown(const QString &objectName, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->setCursor(Qt::PointingHandCursor);
    box->setMinimumHeight(32);
    box->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    box->setStyleSheet(QStringLiteral("QComboBox { background: %1; color: %2; border: none; border-radius: %3px;"
                                      " padding: 2px 10px; }"
                                      "QComboBox QAbstractItemView { background: %4; color: %2;"
                                      " selection-background-color: %5; selection-color: %6; }")
                           .arg(AppColors::css(AppColors::settingsField()), AppColors::css(AppColors::textOnDark()))
                           .arg(AppMetrics::kSmallRadius)
                           .arg(AppColors::css(AppColors::menuBackground()), AppColors::css(AppColors::primary()),
                                AppColors::css(AppColors::textOnPrimary())));
    return box;
}

QHBoxLayout *row(QWidget *label, QWidget *control)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(12);
    line->addWidget(label, 1);
    line->addWidget(control);
    return line;
}

} // namespace

AppearanceSection::AppearanceSection(AppearanceSettings &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("appearanceSection"));
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    m_language = dropDown(QStringLiteral("languageBox"), this);
    for (const auto &[code, name] : AppearanceSettings::languages())
        m_language->addItem(name, code);
    layout->addLayout(row(rowLabel(s.options_app_language(), this), m_language));

    m_dateFormat = dropDown(QStringLiteral("dateFormatBox"), this);
    for (const DateFormatOption option : {DateFormatOption::dmyDots, DateFormatOption::dmySlashes,
                                          DateFormatOption::mdySlashes, DateFormatOption::ymdDashes})
        m_dateFormat->addItem(AppearanceSettings::dateFormatLabel(option), int(option));
    layout->addLayout(row(rowLabel(s.options_date_format(), this), m_dateFormat));
    layout->addWidget(settings_rows::insetDivider(this, 12));

    m_swatch = new QToolButton(this);
    m_swatch->setObjectName(QStringLiteral("colorSwatch"));
    m_swatch->setAccessibleName(s.optionsappcolor());
    m_swatch->setCursor(Qt::PointingHandCursor);
    m_swatch->setFixedSize(kSwatch, kSwatch);
    layout->addLayout(row(rowLabel(s.optionsappcolor(), this), m_swatch));
    layout->addWidget(settings_rows::insetDivider(this, 12));

    QWidget *badgesRow = nullptr;
    m_badges = settings_rows::checkBox(s.show_badges(), s.show_badges_tooltip(), QStringLiteral("showBadgesBox"), this,
                                       &badgesRow);
    layout->addWidget(badgesRow);

    connect(m_language, &QComboBox::activated, this,
            [this](int index) { runDetached(m_state.setLanguage(m_language->itemData(index).toString())); });
    connect(m_dateFormat, &QComboBox::activated, this, [this](int index) {
        runDetached(m_state.setDateFormat(DateFormatOption(m_dateFormat->itemData(index).toInt())));
    });
    connect(m_swatch, &QToolButton::clicked, this, &AppearanceSection::showColorDialog);
    connect(m_badges, &QCheckBox::toggled, this, [this](bool checked) { m_state.setShowBadges(checked); });
    refresh();
}

void AppearanceSection::refresh()
{
    const QSignalBlocker languageBlocker(m_language);
    const QSignalBlocker formatBlocker(m_dateFormat);
    const QSignalBlocker badgesBlocker(m_badges);
    m_language->setCurrentIndex(m_language->findData(m_state.languageCode()));
    m_dateFormat->setCurrentIndex(m_dateFormat->findData(int(m_state.shownDateFormat())));
    m_badges->setChecked(m_state.showBadges());
    m_swatch->setStyleSheet(
        QStringLiteral("QToolButton { background: %1; border: 1px solid %2; border-radius: 3px; }")
            .arg(AppColors::css(m_state.primaryColor()), AppColors::css(AppColors::faintWhite(0.6))));
}

void AppearanceSection::showColorDialog()
{
    QPointer<AppearanceSettings> state(&m_state);
    ColorChoiceDialog::showFor(window(), m_state.primaryColor(), [state](const QColor &color) {
        if (state)
            state->setPrimaryColor(color);
    });
}

} // namespace quorvel::app
