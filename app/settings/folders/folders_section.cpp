#include "app/settings/folders/folders_section.h"

#include "app/l10n/s.h"
#include "app/orders/archive/archive_dialog.h"
#include "app/settings/directory_migration/directory_migration_row.h"
#include "app/settings/folders/custom_directories_dialog.h"
#include "app/settings/folders/folder_settings.h"
#include "app/settings/order_folder_format/order_folder_format_section.h"
#include "app/settings/settings_rows.h"

#include <QCheckBox>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

FoldersSection::FoldersSection(FolderSettings &state, QWidget *parent) : QWidget(parent), m_state(state)
{
    setObjectName(QStringLiteral("foldersSection"));
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QWidget *row = nullptr;
    m_openFolder = settings_rows::checkBox(s.options_open_folder_after_order_creation(), QString(),
                                           QStringLiteral("openFolderAfterOrderCreation"), this, &row);
    layout->addWidget(row);
    m_copyConfirmation =
        settings_rows::checkBox(s.options_generate_confirmation_text(), s.options_generate_confirmation_text_tooltip(),
                                QStringLiteral("copyConfirmationText"), this, &row);
    layout->addWidget(row);
    layout->addWidget(settings_rows::insetDivider(this));
    layout->addWidget(new OrderFolderFormatSection(state.database(), this));
    layout->addWidget(settings_rows::insetDivider(this));
    m_subfolders = settings_rows::clickableRow(s.optionsmanage_folders(), s.optionsmanage_folderstooltip(),
                                               QStringLiteral("subfoldersRow"), this);
    layout->addWidget(m_subfolders);
    layout->addWidget(settings_rows::insetDivider(this));
    m_archive = settings_rows::clickableRow(s.optionsarchive_orders(), s.optionsarchive_orderstooltip(),
                                            QStringLiteral("archiveRow"), this);
    layout->addWidget(m_archive);
    layout->addWidget(settings_rows::insetDivider(this));
    layout->addWidget(new DirectoryMigrationRow(state.migration(), this));

    connect(m_openFolder, &QCheckBox::toggled, this,
            [this](bool checked) { m_state.setOpenFolderAfterOrderCreation(checked); });
    connect(m_copyConfirmation, &QCheckBox::toggled, this,
            [this](bool checked) { m_state.setCopyConfirmationText(checked); });
    connect(m_subfolders, &QPushButton::clicked, this, &FoldersSection::showDirectoriesDialog);
    connect(m_archive, &QPushButton::clicked, this, &FoldersSection::showArchiveManagementDialog);
    refresh();
}

void FoldersSection::refresh()
{
    const QSignalBlocker openBlocker(m_openFolder);
    const QSignalBlocker copyBlocker(m_copyConfirmation);
    m_openFolder->setChecked(m_state.openFolderAfterOrderCreation());
    m_copyConfirmation->setChecked(m_state.copyConfirmationText());
}

void FoldersSection::showDirectoriesDialog()
{
    CustomDirectoriesDialog::showFor(window(), m_state);
}

void FoldersSection::showArchiveManagementDialog()
{
    // The dialog's check looks at the orders catalog first and stops, explaining why, while it cannot be reached.
    (new ArchiveDialog(window(), m_state.database()))->open();
}

} // namespace quorvel::app
