#include "app/settings/options_screen/basics_section.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/folders/storage_status_tile.h"
#include "app/settings/options_screen/options_screen_state.h"
#include "app/settings/settings_rows.h"
#include "app/ui/dialog/quorvel_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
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

BasicsSection::BasicsSection(OptionsScreenState &state, QWidget *parent) : QWidget(parent), m_state(state)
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

    // The user's figures and logo come to this card with their own rows.
    auto *figures = new QHBoxLayout;
    figures->addWidget(settings_rows::pendingRow(s.optionshourly_rate(), this), 1);
    figures->addWidget(settings_rows::pendingRow(s.optionsmonthly_goal(), this), 1);
    layout->addLayout(figures);
    layout->addWidget(settings_rows::insetDivider(this));
    layout->addWidget(settings_rows::pendingRow(s.pricing_half_hour_title(), this));
    layout->addWidget(settings_rows::insetDivider(this));
    layout->addWidget(settings_rows::pendingRow(s.optionsadd_logo(), this));
    layout->addWidget(settings_rows::pendingRow(s.optionssave_user_data(), this));

    connect(m_selectDirectory, &QPushButton::clicked, this, &BasicsSection::selectDirectory);
    connect(m_folderName, &QLineEdit::textEdited, this, [this](const QString &text) { m_state.setFolderName(text); });
    connect(m_storage, &StorageStatusTile::refreshPressed, this,
            [this] { runDetached(m_state.refreshStorageStatus(true)); });
    refresh();
}

void BasicsSection::refresh()
{
    if (m_folderName->text() != m_state.folderName())
        m_folderName->setText(m_state.folderName());
    m_storage->showStatus(m_state.latestStorage(), m_state.isStorageRefreshRunning(), m_state.selectedPathValue());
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
