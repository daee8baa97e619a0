#include "app/settings/backups/backup_password_dialog.h"

#include "app/l10n/s.h"
#include "app/settings/settings_rows.h"
#include "app/ui/dialog/dialog_answer.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_icons.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

constexpr int kEyeSize = 18;

QLineEdit *maskedField(const QString &label, const QString &objectName, QWidget *parent)
{
    auto *field = new QLineEdit(parent);
    field->setObjectName(objectName);
    field->setAccessibleName(label);
    field->setPlaceholderText(label);
    field->setEchoMode(QLineEdit::Password);
    field->setMinimumHeight(42);
    field->setFont(AppFonts::dmSans(AppFonts::kBodyPixels));
    field->setStyleSheet(settings_rows::inputStyleSheet() + QStringLiteral("QLineEdit { padding: 0 10px; }"));
    return field;
}

} // namespace

QFuture<std::optional<QString>> BackupPasswordDialog::ask(QWidget *context, const QString &confirmLabel, bool confirm,
                                                          const QString &title)
{
    auto *dialog = new BackupPasswordDialog(context, confirmLabel, confirm, title);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    const DialogAnswer<std::optional<QString>> answer(dialog, std::nullopt);
    connect(dialog, &BackupPasswordDialog::passwordGiven, dialog,
            [answer](const QString &password) { answer(password); });
    dialog->open();
    // After a file dialog the window may not be the active one: the typing goes to the field all the same.
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->window()->activateWindow();
        dialog->m_password->setFocus();
    });
    return answer.future();
}

BackupPasswordDialog::BackupPasswordDialog(QWidget *context, const QString &confirmLabel, bool confirm,
                                           const QString &title)
    : QuorvelDialog(context)
{
    setObjectName(QStringLiteral("backupPasswordDialog"));
    const S s = S::current();
    setTitle(title);
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_password = maskedField(s.options_db_password_field_label(), QStringLiteral("passwordField"), content);
    m_password->setTextMargins(0, 0, kEyeSize + 10, 0);
    m_eye = new QToolButton(m_password);
    m_eye->setObjectName(QStringLiteral("passwordEye"));
    m_eye->setCursor(Qt::PointingHandCursor);
    m_eye->setAutoRaise(true);
    // Tab goes from one field to the other; the eye is for the pointer.
    m_eye->setFocusPolicy(Qt::NoFocus);
    m_eye->setFixedSize(kEyeSize + 6, kEyeSize + 6);
    m_eye->setIconSize(QSize(kEyeSize, kEyeSize));
    auto *inside = new QHBoxLayout(m_password);
    inside->setContentsMargins(0, 0, 6, 0);
    inside->addStretch();
    inside->addWidget(m_eye);
    layout->addWidget(m_password);
    if (confirm) {
        layout->addSpacing(10);
        m_confirmation =
            maskedField(s.options_db_password_confirm_field_label(), QStringLiteral("confirmationField"), content);
        layout->addWidget(m_confirmation);
    }
    layout->addSpacing(12);
    auto *warning = new PlainLabel(s.options_db_password_warning(), content);
    warning->setWordWrap(true);
    warning->setFont(AppFonts::dmSans(11));
    warning->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    layout->addWidget(warning);
    setContent(content);

    auto *cancel = new QuorvelDialogAction(s.common_cancel(), [this] { reject(); });
    m_confirm = new QuorvelDialogAction(
        confirmLabel, [this] { submit(); }, std::nullopt, true);
    m_confirm->setObjectName(QStringLiteral("confirmPassword"));
    setActions({cancel, m_confirm});

    connect(m_eye, &QToolButton::clicked, this, [this] { showHidden(!m_hidden); });
    connect(m_password, &QLineEdit::returnPressed, this, &BackupPasswordDialog::submit);
    if (m_confirmation)
        connect(m_confirmation, &QLineEdit::returnPressed, this, &BackupPasswordDialog::submit);
    showHidden(true);
}

void BackupPasswordDialog::showHidden(bool hidden)
{
    m_hidden = hidden;
    const QLineEdit::EchoMode mode = hidden ? QLineEdit::Password : QLineEdit::Normal;
    m_password->setEchoMode(mode);
    if (m_confirmation)
        m_confirmation->setEchoMode(mode);
    // An open eye while the text is hidden, a crossed-out one while it shows.
    m_eye->setIcon(QIcon(AppIcons::pixmap(hidden ? AppIcon::Visibility : AppIcon::VisibilityOff,
                                          AppColors::mutedTextOnDark(), kEyeSize, devicePixelRatioF())));
}

void BackupPasswordDialog::submit()
{
    const S s = S::current();
    const QString password = m_password->text().trimmed();
    if (password.isEmpty()) {
        showCustomTopSnackBar(this, s.options_db_password_empty_error(), s.common_error_title(), SnackBarType::error);
        return;
    }
    if (m_confirmation && m_confirmation->text().trimmed() != password) {
        showCustomTopSnackBar(this, s.options_db_password_mismatch_error(), s.common_error_title(),
                              SnackBarType::error);
        return;
    }
    emit passwordGiven(password);
    accept();
}

} // namespace quorvel::app
