#include "app/settings/folders/custom_directories_dialog.h"

#include "app/l10n/s.h"
#include "app/settings/folders/custom_directory_rules.h"
#include "app/settings/folders/folder_settings.h"
#include "app/settings/settings_rows.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/clamped_label.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

CustomDirectoriesDialog *CustomDirectoriesDialog::showFor(QWidget *context, FolderSettings &state)
{
    auto *dialog = new CustomDirectoriesDialog(context, state);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->open();
    dialog->m_field->setFocus();
    return dialog;
}

CustomDirectoriesDialog::CustomDirectoriesDialog(QWidget *context, FolderSettings &state)
    : QuorvelDialog(context), m_context(context), m_state(&state)
{
    connect(&state, &QObject::destroyed, this, &QDialog::reject);
    setObjectName(QStringLiteral("customDirectoriesDialog"));
    const S s = S::current();
    setTitle(s.optionsindividualfolders());

    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    for (const QString &name : state.customDirectories()) {
        auto *row = new QWidget(content);
        row->setObjectName(QStringLiteral("subfolderRow"));
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        // The name is the user's: one line before its delete button, cut with "…" and isolated (ClampedLabel).
        auto *label = new ClampedLabel(1, row);
        label->setText(name);
        label->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
        label->setStyleSheet(AppStyleSheets::transparentText(AppColors::dialogText()));
        auto *remove = new QToolButton(row);
        remove->setObjectName(QStringLiteral("removeSubfolder"));
        remove->setAccessibleName(name);
        remove->setAutoRaise(true);
        remove->setCursor(Qt::PointingHandCursor);
        remove->setIcon(QIcon(AppIcons::pixmap(AppIcon::Delete, AppColors::errorRed(), 20, devicePixelRatioF())));
        remove->setIconSize(QSize(20, 20));
        line->addWidget(label, 1);
        line->addWidget(remove);
        layout->addWidget(row);
        connect(remove, &QToolButton::clicked, this, [this, name] { this->remove(name); });
    }
    m_field = new QLineEdit(content);
    m_field->setObjectName(QStringLiteral("subfolderField"));
    m_field->setPlaceholderText(s.optionsindividualfoldersadd());
    m_field->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    m_field->setMinimumHeight(40);
    m_field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; color: %2; border: none; border-radius: 6px; padding: 0 10px; }")
            .arg(AppColors::css(AppColors::settingsTop()), AppColors::css(AppColors::dialogText())));
    layout->addSpacing(8);
    layout->addWidget(m_field);
    setContent(content);

    auto *close = new QuorvelDialogAction(s.orderstatusclosed(), [this] { reject(); });
    m_add = new QuorvelDialogAction(
        s.work_sessionadd_sessionbuttonadd(), [this] { add(); }, std::nullopt, true);
    m_add->setObjectName(QStringLiteral("addSubfolder"));
    m_add->setEnabled(false);
    setActions({close, m_add});
    connect(m_field, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_add->setEnabled(!text.trimmed().isEmpty()); });
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        if (m_add->isEnabled())
            add();
    });
}

void CustomDirectoriesDialog::add()
{
    const QString text = m_field->text().trimmed();
    if (text.isEmpty() || !m_state)
        return;
    const S s = S::current();
    switch (m_state->addDirectory(text)) {
    case FolderSettings::AddResult::limit:
        showCustomTopSnackBar(m_context, s.optionsindividualfolderslimit(), s.optionsindividualfolders(),
                              SnackBarType::info);
        return;
    case FolderSettings::AddResult::refused:
        // "..", a device name: no folder could bear it. The field keeps the text to be corrected.
        showCustomTopSnackBar(m_context, s.optionsindividualfoldersinvalid(), s.optionsindividualfolders(),
                              SnackBarType::info);
        return;
    case FolderSettings::AddResult::added:
    case FolderSettings::AddResult::unchanged:
        reopen();
        return;
    }
}

void CustomDirectoriesDialog::remove(const QString &name)
{
    if (!m_state)
        return;
    m_state->removeDirectory(name);
    reopen();
}

void CustomDirectoriesDialog::reopen()
{
    QWidget *context = m_context;
    QPointer<FolderSettings> state = m_state;
    accept();
    if (state)
        showFor(context, *state);
}

} // namespace quorvel::app
