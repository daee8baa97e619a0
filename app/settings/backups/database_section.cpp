#include "app/settings/backups/database_section.h"

#include "app/core/detached_task.h"
#include "app/l10n/s.h"
#include "app/settings/backups/backup_settings.h"
#include "app/settings/settings_rows.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_metrics.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/loading_ring.h"
#include "app/ui/widgets/plain_label.h"
#include "app/ui/widgets/text_label.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

// A path shown as one line of small underlined text, shortened in its middle to the width it has; a click opens it.
class PathLink : public QPushButton {
public:
    using QPushButton::QPushButton;

    QString path() const { return m_path; }
    void setPath(const QString &path)
    {
        m_path = path;
        setToolTip(plainToolTip(path));
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPushButton::resizeEvent(event);
        fit();
    }

private:
    void fit() { setText(fontMetrics().elidedText(m_path, Qt::ElideMiddle, qMax(0, width() - 2))); }

    QString m_path;
};

// A path or an action shown as small text, underlined when it is a link.
QPushButton *textLink(const QString &objectName, bool underlined, QWidget *parent)
{
    QPushButton *link = underlined ? new PathLink(parent) : new QPushButton(parent);
    if (underlined)
        link->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    link->setObjectName(objectName);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setFont(AppFonts::dmSans(12));
    link->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; color: %1;"
                                       " text-align: left; padding: 0; text-decoration: %2; }")
                            .arg(AppColors::css(AppColors::mutedTextOnDark()),
                                 underlined ? QStringLiteral("underline") : QStringLiteral("none")));
    return link;
}

QLabel *smallGrey(QWidget *parent)
{
    auto *label = new PlainLabel(parent);
    label->setWordWrap(true);
    label->setFont(AppFonts::dmSans(12));
    label->setStyleSheet(AppStyleSheets::transparentText(AppColors::mutedTextOnDark()));
    return label;
}

QPushButton *button(const QString &text, const QString &objectName, bool primary, QWidget *parent)
{
    auto *pushButton = new QPushButton(text, parent);
    pushButton->setObjectName(objectName);
    pushButton->setCursor(Qt::PointingHandCursor);
    pushButton->setMinimumHeight(36);
    pushButton->setFont(AppFonts::dmSans(AppFonts::kSmallPixels, QFont::DemiBold));
    const QColor ground = primary ? AppColors::primary() : AppColors::faintWhite(0.1);
    pushButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                       " padding: 0 10px; }"
                       "QPushButton:disabled { background: %4; color: %5; }")
            .arg(AppColors::css(ground),
                 AppColors::css(AppColors::textOn(AppColors::over(ground, AppColors::settingsTop()))))
            .arg(AppMetrics::kMediumRadius)
            .arg(AppColors::css(AppColors::faintWhite(0.06)), AppColors::css(AppColors::mutedTextOnDark())));
    return pushButton;
}

} // namespace

DatabaseSection::DatabaseSection(BackupSettings &backups, QWidget *parent) : QWidget(parent), m_backups(backups)
{
    setObjectName(QStringLiteral("databaseSection"));
    const S s = S::current();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const auto header = [this, layout](const QString &text) {
        layout->addSpacing(2);
        layout->addWidget(settings_rows::subHeader(text, this));
        layout->addSpacing(6);
    };

    header(s.options_db_header_backup());
    QWidget *row = nullptr;
    m_autoBackup = settings_rows::checkBox(s.options_db_auto_backup_label(), s.options_db_auto_backup_tooltip(),
                                           QStringLiteral("autoBackupBox"), this, &row);
    layout->addWidget(row);
    layout->addSpacing(8);
    m_lastBackup = smallGrey(this);
    m_lastBackup->setObjectName(QStringLiteral("lastBackupLine"));
    layout->addWidget(m_lastBackup);
    // Why backups do not go where the page says they go (a chosen folder that cannot take them, a full drive).
    m_backupTrouble = smallGrey(this);
    m_backupTrouble->setObjectName(QStringLiteral("backupTroubleLine"));
    m_backupTrouble->setStyleSheet(AppStyleSheets::transparentText(AppColors::storageError()));
    layout->addWidget(m_backupTrouble);
    layout->addSpacing(4);
    m_lastBackupPath = textLink(QStringLiteral("lastBackupPath"), true, this);
    layout->addWidget(m_lastBackupPath);
    layout->addWidget(settings_rows::insetDivider(this));

    header(s.options_db_header_location());
    m_folderRow = settings_rows::clickableRow(s.options_db_backup_dir_label(), s.options_db_backup_dir_tooltip(),
                                              QStringLiteral("backupFolderRow"), this);
    layout->addWidget(m_folderRow);
    layout->addSpacing(6);
    m_folderLabel = smallGrey(this);
    m_folderLabel->setObjectName(QStringLiteral("backupFolderLabel"));
    layout->addWidget(m_folderLabel);
    m_folderLink = textLink(QStringLiteral("backupFolderLink"), true, this);
    layout->addWidget(m_folderLink);
    layout->addSpacing(6);
    m_resetFolder = textLink(QStringLiteral("resetBackupFolder"), false, this);
    m_resetFolder->setText(s.options_db_backup_dir_reset_label());
    layout->addWidget(m_resetFolder);
    layout->addWidget(settings_rows::insetDivider(this));

    header(s.options_db_header_security());
    m_encryption = settings_rows::checkBox(s.options_db_encrypt_backups_label(), s.options_db_encrypt_backups_tooltip(),
                                           QStringLiteral("encryptBackupsBox"), this, &row);
    layout->addWidget(row);
    layout->addSpacing(6);
    m_passwordStatus = smallGrey(this);
    m_passwordStatus->setObjectName(QStringLiteral("passwordStatus"));
    layout->addWidget(m_passwordStatus);
    layout->addSpacing(8);
    auto *passwordButtons = new QHBoxLayout;
    passwordButtons->setSpacing(10);
    m_changePassword =
        button(s.options_db_set_change_password_button(), QStringLiteral("changePasswordButton"), false, this);
    m_forget = button(s.options_db_forget_password_button(), QStringLiteral("forgetPasswordButton"), false, this);
    passwordButtons->addWidget(m_changePassword, 1);
    passwordButtons->addWidget(m_forget);
    layout->addLayout(passwordButtons);
    layout->addSpacing(12);

    header(s.options_db_header_actions());
    auto *actions = new QHBoxLayout;
    actions->setSpacing(10);
    m_backupNow = button(s.options_db_backup_now_button(), QStringLiteral("backupNowButton"), true, this);
    m_backupRing = new LoadingRing(m_backupNow, 16);
    m_backupRing->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *ringLayout = new QHBoxLayout(m_backupNow);
    ringLayout->setContentsMargins(0, 0, 0, 0);
    ringLayout->addWidget(m_backupRing, 0, Qt::AlignCenter);
    m_import = button(s.options_db_import_backup_button(), QStringLiteral("importBackupButton"), false, this);
    actions->addWidget(m_backupNow, 1);
    actions->addWidget(m_import, 1);
    layout->addLayout(actions);

    connect(m_autoBackup, &QCheckBox::clicked, this, [this](bool checked) {
        // The box shows the new state once it is stored.
        const QSignalBlocker blocker(m_autoBackup);
        m_autoBackup->setChecked(!checked);
        runDetached(m_backups.toggleAutoBackup(checked));
    });
    connect(m_lastBackupPath, &QPushButton::clicked, this,
            [this] { runDetached(m_backups.openBackupDirectory(static_cast<PathLink *>(m_lastBackupPath)->path())); });
    connect(m_folderRow, &QPushButton::clicked, this, [this] { runDetached(m_backups.selectAutoBackupDirectory()); });
    connect(m_folderLink, &QPushButton::clicked, this,
            [this] { runDetached(m_backups.openBackupDirectory(static_cast<PathLink *>(m_folderLink)->path())); });
    connect(m_resetFolder, &QPushButton::clicked, this, [this] { m_backups.clearAutoBackupDirectory(); });
    connect(m_encryption, &QCheckBox::clicked, this,
            [this](bool checked) { runDetached(m_backups.toggleBackupEncryption(checked)); });
    connect(m_changePassword, &QPushButton::clicked, this, [this] { runDetached(m_backups.changeBackupPassword()); });
    connect(m_forget, &QPushButton::clicked, this, [this] { runDetached(m_backups.forgetBackupPassword()); });
    connect(m_backupNow, &QPushButton::clicked, this, [this] { runDetached(m_backups.runDatabaseBackupNow()); });
    connect(m_import, &QPushButton::clicked, this, [this] { runDetached(m_backups.importDatabaseBackup()); });
    refresh();
}

void DatabaseSection::refresh()
{
    const S s = S::current();
    {
        const QSignalBlocker autoBlocker(m_autoBackup);
        const QSignalBlocker encryptionBlocker(m_encryption);
        m_autoBackup->setChecked(m_backups.isAutoBackupOn());
        m_encryption->setChecked(m_backups.isEncryptionOn());
    }
    m_lastBackup->setText(m_backups.lastBackupLine());
    const std::optional<QString> trouble = m_backups.backupTrouble();
    m_backupTrouble->setText(trouble ? s.options_db_backup_trouble(*trouble) : QString());
    m_backupTrouble->setVisible(trouble.has_value());
    const std::optional<QString> lastPath = m_backups.lastBackupPath();
    static_cast<PathLink *>(m_lastBackupPath)->setPath(lastPath.value_or(QString()));
    m_lastBackupPath->setVisible(lastPath && !lastPath->isEmpty());

    const std::optional<QString> folder = m_backups.backupFolder();
    const bool chosen = folder && !folder->isEmpty();
    m_folderLabel->setText(m_backups.backupFolderLabel());
    m_folderLabel->setVisible(!chosen);
    static_cast<PathLink *>(m_folderLink)->setPath(folder.value_or(QString()));
    m_folderLink->setVisible(chosen);
    m_resetFolder->setVisible(chosen);

    m_passwordStatus->setText(m_backups.passwordStatusLine());
    m_forget->setVisible(m_backups.canForgetPassword());

    const bool running = m_backups.isBackupRunning();
    m_backupNow->setText(running ? QString() : s.options_db_backup_now_button());
    m_backupRing->setVisible(running);
    m_backupNow->setEnabled(!m_backups.isBusy());
    m_import->setEnabled(!m_backups.isBusy());
}

} // namespace quorvel::app
