#include "app/settings/basics/basics_section.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/basics/basics_settings.h"
#include "app/settings/basics/logo_box.h"
#include "app/settings/basics/storage_status_tile.h"
#include "app/settings/settings_rows.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/amount_input.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/toggle_switch.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// A modal wait that nothing but its owner closes: a small turning ring over the dimmed window.
QuorvelDialog *openWait(QWidget *window)
{
    auto *wait = new QuorvelDialog(window);
    wait->setObjectName(QStringLiteral("directoryWait"));
    wait->setAttribute(Qt::WA_DeleteOnClose);
    wait->setBarrierDismissible(false);
    wait->setCardColor(Qt::transparent);
    wait->setCardShape(48, 0);
    wait->setContentInsets(QMargins());
    wait->setActionsInsets(QMargins());
    wait->setContent(new LoadingRing(nullptr, 24));
    wait->open();
    return wait;
}

// A filled field with its label inside, above the text.
QLineEdit *labelledField(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    field->setMinimumHeight(50);
    field->setTextMargins(10, 16, 10, 2);
    field->setStyleSheet(settings_rows::inputStyleSheet());
    auto *caption = new PlainLabel(label, field);
    caption->setFont(AppFonts::dmSans(11));
    caption->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    caption->setAttribute(Qt::WA_TransparentForMouseEvents);
    caption->move(12, 6);
    return field;
}

} // namespace

BasicsSection::BasicsSection(BasicsSettings &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("basicsSection"));
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_selectDirectory = new QPushButton(s.optionsselect_directory(), this);
    m_selectDirectory->setObjectName(QStringLiteral("selectDirectoryButton"));
    m_selectDirectory->setCursor(Qt::PointingHandCursor);
    m_selectDirectory->setMinimumHeight(40);
    m_selectDirectory->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    m_selectDirectory->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }")
            .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary()))
            .arg(AppMetrics::kMediumRadius));
    layout->addWidget(m_selectDirectory);
    layout->addWidget(settings_rows::insetDivider(this));

    m_folderName = labelledField(s.options_catalog_name(), QStringLiteral("folderNameField"), this);
    layout->addWidget(m_folderName);
    m_storage = new StorageStatusTile(this);
    layout->addWidget(m_storage);
    layout->addWidget(settings_rows::insetDivider(this));

    auto *figures = new QHBoxLayout;
    figures->setSpacing(10);
    m_rate = labelledField(s.optionshourly_rate(), QStringLiteral("hourlyRateField"), this);
    m_goal = labelledField(s.optionsmonthly_goal(), QStringLiteral("monthlyGoalField"), this);
    for (const auto &[field, tip] :
         {std::pair{m_rate, s.optionshourly_ratetooltip()}, std::pair{m_goal, s.optionsmonthly_goaltooltip()}}) {
        // Money amounts, typed or pasted: digits and one decimal separator, at most two decimals. The state keeps
        // the stored amounts, so the fields need none of their own.
        AmountInput::attach(field);
        field->setTextMargins(10, 16, 28, 2);
        QLabel *help = settings_rows::helpIcon(tip, field);
        help->setObjectName(field->objectName() + QStringLiteral("Help"));
        m_helps.append(help);
        figures->addWidget(field, 1);
    }
    layout->addLayout(figures);
    layout->addWidget(settings_rows::insetDivider(this));

    auto *halfHour = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *title = new PlainLabel(s.pricing_half_hour_title(), this);
    title->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Medium));
    title->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    auto *subtitle = new PlainLabel(s.pricing_half_hour_subtitle(), this);
    subtitle->setWordWrap(true);
    subtitle->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    subtitle->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    texts->addWidget(title);
    texts->addWidget(subtitle);
    m_halfHour = new ToggleSwitch(1.0, this);
    m_halfHour->setObjectName(QStringLiteral("halfHourSwitch"));
    m_halfHour->setAccessibleName(s.pricing_half_hour_title());
    m_halfHour->setGround(AppColors::settingsCardGround());
    halfHour->addLayout(texts, 1);
    halfHour->addWidget(m_halfHour, 0, Qt::AlignVCenter);
    layout->addLayout(halfHour);
    layout->addWidget(settings_rows::insetDivider(this));

    m_logo = new LogoBox(this);
    layout->addWidget(m_logo);
    layout->addSpacing(12);
    m_save = new QPushButton(s.optionssave_user_data(), this);
    m_save->setObjectName(QStringLiteral("saveUserDataButton"));
    m_save->setCursor(Qt::PointingHandCursor);
    m_save->setMinimumHeight(40);
    m_save->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::DemiBold));
    m_save->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px; }"
                       "QPushButton:disabled { background: %4; color: %5; }")
            .arg(AppColors::css(AppColors::primary()), AppColors::css(AppColors::textOnPrimary()))
            .arg(AppMetrics::kMediumRadius)
            .arg(AppColors::css(AppColors::faintWhite(0.1)), AppColors::css(AppColors::mutedTextOnDark())));
    layout->addWidget(m_save);

    connect(m_rate, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setRateText(text); });
    connect(m_goal, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setGoalText(text); });
    connect(m_halfHour, &ToggleSwitch::toggled, this, [this](bool on) { m_state.setHalfHourPricing(on); });
    connect(m_logo, &LogoBox::clicked, this, [this] { runDetached(m_state.pickLogoFile()); });
    connect(m_save, &QPushButton::clicked, this, [this] { runDetached(m_state.saveUserData()); });
    connect(m_selectDirectory, &QPushButton::clicked, this, &BasicsSection::selectDirectory);
    connect(m_folderName, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setFolderName(text); });
    connect(m_storage, &StorageStatusTile::refreshPressed, this,
            [this] { runDetached(m_state.refreshStorageStatus(true)); });
    refresh();
}

void BasicsSection::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The help icons sit inside their fields, at the right end.
    for (QLabel *help : std::as_const(m_helps)) {
        QWidget *field = help->parentWidget();
        help->move(field->width() - help->width() - 8, (field->height() - help->height()) / 2);
    }
    m_logo->showLogo(m_state.logoPath());
}

void BasicsSection::refresh()
{
    if (m_folderName->text() != m_state.folderName())
        m_folderName->setText(m_state.folderName());
    if (m_rate->text() != m_state.rateText())
        m_rate->setText(m_state.rateText());
    if (m_goal->text() != m_state.goalText())
        m_goal->setText(m_state.goalText());
    {
        const QSignalBlocker blocker(m_halfHour);
        m_halfHour->setChecked(m_state.halfHourPricing());
    }
    m_logo->showLogo(m_state.logoPath());
    m_save->setEnabled(m_state.isSaveEnabled());
    m_storage->showStatus(m_state.latestStorage(), m_state.isStorageRefreshRunning(), m_state.selectedPathValue(),
                          m_state.shownFolderExists());
}

void BasicsSection::selectDirectory()
{
    QPointer<QuorvelDialog> wait(openWait(window()));
    QCoro::Task<> choice = m_state.selectDirectory();
    runDetached([](QCoro::Task<> running, QPointer<QuorvelDialog> overlay) -> QCoro::Task<> {
        co_await std::move(running);
        if (overlay)
            overlay->close();
    }(std::move(choice), wait));
}

} // namespace quorvel::app
