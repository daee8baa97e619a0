#include "app/shell/startup_trouble_view.h"

#include "app/l10n/s.h"
#include "app/ui/dialog/quorvel_dialog_action.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace quorvel::app {

namespace {

PlainLabel *wrappedLabel(const QString &text, const QColor &color, QWidget *parent)
{
    auto *label = new PlainLabel(text, parent);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setStyleSheet(AppStyleSheets::textColor(color));
    return label;
}

QString passwordFieldStyle()
{
    return QStringLiteral("QLineEdit { background: %1; color: %2; border: 1px solid %3; border-radius: 6px; "
                          "padding: 6px 10px; }")
        .arg(AppColors::css(AppColors::dialogBackground()), AppColors::css(AppColors::textOnDark()),
             AppColors::css(AppColors::secondaryTextOnDark()));
}

QString megabytes(qint64 bytes)
{
    return QString::number(qint64(std::ceil(double(bytes) / 1e6)));
}

} // namespace

StartupTroubleView::Texts StartupTroubleView::textsOf(const DatabaseUnavailable &trouble)
{
    const S s = S::current();
    Texts texts;
    texts.title = s.database_unavailable_title();
    // "Nothing was changed" only where it was checked: an open that began to write and could not be seen undone left
    // the journal that undoes it, which must stay with the file.
    texts.unchanged = trouble.journalLeft() ? s.database_unavailable_journal_kept(
                                                  trouble.path(), QFileInfo(trouble.journalPath()).fileName())
                                            : s.database_unavailable_unchanged(trouble.path());
    switch (trouble.fault()) {
    case DatabaseFault::busy:
        texts.body = s.database_unavailable_busy();
        break;
    case DatabaseFault::anotherCopy:
        texts.body = s.database_unavailable_another_copy();
        break;
    case DatabaseFault::full:
        texts.body = trouble.bytesToFree() == DatabaseUnavailable::kRoomNotKnown
                         ? s.database_unavailable_full_not_measured()
                         : s.database_unavailable_full(megabytes(trouble.bytesToFree()));
        break;
    case DatabaseFault::readOnly:
        texts.body = s.database_unavailable_read_only();
        break;
    case DatabaseFault::noAccess:
        texts.body = s.database_unavailable_no_access();
        break;
    case DatabaseFault::io:
        texts.body = s.database_unavailable_io(trouble.detail());
        break;
    case DatabaseFault::outOfMemory:
        texts.body = s.database_unavailable_memory();
        break;
    case DatabaseFault::upgradeFailed:
        texts.body = s.database_unavailable_upgrade(trouble.detail());
        break;
    case DatabaseFault::folderNotWritable:
        texts.body = s.database_unavailable_folder_not_writable(trouble.place());
        break;
    case DatabaseFault::lockNotUsable:
        texts.body = s.database_unavailable_lock_not_usable(trouble.place());
        break;
    case DatabaseFault::unreachable:
        texts.body = s.database_unavailable_unreachable(trouble.place());
        break;
    case DatabaseFault::backupsLocked:
        texts.body = s.database_unavailable_backups_locked();
        texts.unchanged = s.database_unavailable_backups_unchanged(trouble.path());
        break;
    case DatabaseFault::backupPasswordWrong:
        texts.body = s.database_unavailable_backup_password_wrong();
        texts.unchanged = s.database_unavailable_backups_unchanged(trouble.path());
        break;
    case DatabaseFault::backupFolderUnreachable:
        texts.body = s.database_unavailable_backup_folder_unreachable(trouble.place());
        texts.unchanged = s.database_unavailable_backups_unchanged(trouble.path());
        break;
    case DatabaseFault::notAFile:
        texts.body = s.database_unavailable_not_a_file(trouble.path());
        break;
    case DatabaseFault::damaged:
    case DatabaseFault::other:
        texts.body = s.database_unavailable_other(trouble.detail());
        break;
    }
    return texts;
}

StartupTroubleView::StartupTroubleView(const DatabaseUnavailable &trouble, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("startupTrouble"));
    const Texts texts = textsOf(trouble);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(28, 28, 28, 28);
    layout->setSpacing(16);
    layout->addStretch(1);

    PlainLabel *title = wrappedLabel(texts.title, AppColors::startupFailureText(), this);
    title->setObjectName(QStringLiteral("startupTroubleTitle"));
    QFont titleFont = title->font();
    titleFont.setPointSize(AppFonts::kLargePoints);
    title->setFont(titleFont);
    layout->addWidget(title);

    PlainLabel *body = wrappedLabel(texts.body, AppColors::textOnDark(), this);
    body->setObjectName(QStringLiteral("startupTroubleBody"));
    layout->addWidget(body);

    PlainLabel *unchanged = wrappedLabel(texts.unchanged, AppColors::secondaryTextOnDark(), this);
    unchanged->setObjectName(QStringLiteral("startupTroubleUnchanged"));
    layout->addWidget(unchanged);

    if (asksForPassword(trouble.fault())) {
        m_password = new QLineEdit(this);
        m_password->setObjectName(QStringLiteral("startupTroublePassword"));
        m_password->setEchoMode(QLineEdit::Password);
        m_password->setPlaceholderText(S::current().database_unavailable_backup_password_label());
        m_password->setAccessibleName(S::current().database_unavailable_backup_password_label());
        m_password->setMaximumWidth(320);
        m_password->setMinimumWidth(240);
        m_password->setStyleSheet(passwordFieldStyle());
        layout->addWidget(m_password, 0, Qt::AlignHCenter);
    }

    m_retryButton = new QuorvelDialogAction(
        S::current().database_unavailable_retry(),
        [this] {
            setRetrying(true);
            // A typed password is used for this retry only; an empty field leaves the keyring to be asked again.
            if (m_password && !m_password->text().trimmed().isEmpty() && m_passwordTyped)
                m_passwordTyped(m_password->text().trimmed());
            if (m_retry)
                m_retry();
        },
        std::nullopt, true, this);
    m_retryButton->setObjectName(QStringLiteral("startupTroubleRetry"));
    layout->addWidget(m_retryButton, 0, Qt::AlignHCenter);
    layout->addStretch(1);
}

bool StartupTroubleView::asksForPassword(DatabaseFault fault)
{
    return fault == DatabaseFault::backupsLocked || fault == DatabaseFault::backupPasswordWrong;
}

void StartupTroubleView::paintEvent(QPaintEvent *)
{
    // The program's dark ground, whatever the window under it shows.
    QPainter painter(this);
    painter.fillRect(rect(), AppColors::screenBackground());
}

void StartupTroubleView::setRetrying(bool retrying)
{
    m_retryButton->setEnabled(!retrying);
}

} // namespace quorvel::app
