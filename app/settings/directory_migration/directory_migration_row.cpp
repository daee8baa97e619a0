#include "app/settings/directory_migration/directory_migration_row.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/directory_migration/directory_migration_state.h"
#include "app/settings/page/channel_settings_page_platform.h"
#include "app/ui/dialog/confirmation_dialog.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"

#include <QFuture>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace quorvel::app {

DirectoryMigrationRow::DirectoryMigrationRow(DatabaseHelper &database, QWidget *parent,
                                             std::shared_ptr<SettingsPagePlatform> platform)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("directoryMigrationRow"));
    if (!platform)
        platform = std::make_unique<ChannelSettingsPagePlatform>(this);
    m_state = new DirectoryMigrationState(database, std::move(platform), this);
    build();
}

DirectoryMigrationRow::DirectoryMigrationRow(DirectoryMigrationState &state, QWidget *parent)
    : QWidget(parent), m_state(&state)
{
    setObjectName(QStringLiteral("directoryMigrationRow"));
    build();
}

void DirectoryMigrationRow::build()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);

    // A row of the settings page that opens something: its label in white, the root's tint under it while hovered
    // and pressed, and reachable from the keyboard.
    const QString text = S::current().options_migrate_directory_button();
    m_row = new QPushButton(this);
    m_row->setObjectName(QStringLiteral("directoryMigrationButton"));
    m_row->setAccessibleName(text);
    m_row->setFlat(true);
    m_row->setMinimumHeight(40);
    m_row->setStyleSheet(QStringLiteral("QPushButton { border: none; border-radius: %1px; text-align: left; }")
                             .arg(AppMetrics::kSmallRadius));
    auto *line = new QHBoxLayout(m_row);
    line->setContentsMargins(kTextInset, 0, kTextInset, 0);
    line->setSpacing(6);
    auto *label = new PlainLabel(text, m_row);
    label->setObjectName(QStringLiteral("directoryMigrationLabel"));
    label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels, QFont::Medium));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::textOnDark()));
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_help = new PlainLabel(m_row);
    m_help->setObjectName(QStringLiteral("helpIcon"));
    m_help->setPixmap(AppIcons::pixmap(AppIcon::HelpOutline, AppColors::sheetHint(), kIconSize, devicePixelRatioF()));
    m_help->setToolTip(S::current().options_migrate_directory_tooltip());
    m_ring = new LoadingRing(m_row, kIconSize - 2);
    m_ring->setObjectName(QStringLiteral("migrationRing"));
    m_ring->setFixedSize(kIconSize, kIconSize);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    line->addWidget(label);
    line->addWidget(m_help);
    line->addWidget(m_ring);
    line->addStretch();
    layout->addWidget(m_row);

    m_status = new PlainLabel(this);
    m_status->setObjectName(QStringLiteral("migrationStatus"));
    m_status->setWordWrap(true);
    m_status->setFont(AppFonts::dmSans(AppFonts::kSmallPixels));
    m_status->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    layout->addWidget(m_status);

    connect(m_row, &QPushButton::clicked, this, &DirectoryMigrationRow::showDirectoryMigrationDialog);
    connect(m_state, &DirectoryMigrationState::changed, this, &DirectoryMigrationRow::refresh);
    refresh();
}

void DirectoryMigrationRow::showDirectoryMigrationDialog()
{
    if (m_state->isRunning())
        return;
    const S &s = S::current();
    QFuture<bool> answer = askForConfirmation(
        this, QStringLiteral("directoryMigrationDialog"), s.options_migrate_directory_dialog_title(),
        s.options_migrate_directory_dialog_body(), s.orderstatusclosed(), s.options_migrate_directory_dialog_cta());
    QPointer<DirectoryMigrationState> state(m_state);
    answer.then(this, [state](bool confirmed) {
        if (confirmed && state)
            runDetached(state->pickDirectoryForMigration());
    });
}

void DirectoryMigrationRow::refresh()
{
    const bool running = m_state->isRunning();
    m_help->setVisible(!running);
    m_ring->setVisible(running);
    m_row->setCursor(running ? Qt::ArrowCursor : Qt::PointingHandCursor);
    const std::optional<QString> status = m_state->statusText();
    m_status->setText(status.value_or(QString()));
    m_status->setVisible(status.has_value());
}

} // namespace quorvel::app
