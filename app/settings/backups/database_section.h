#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;

namespace quorvel::app {

class BackupSettings;
class LoadingRing;

// The settings page's "Database" card: the daily backup and the last one, the backup folder, encryption with its
// password, a backup now and the import of a backup. "Back up now" turns into a ring while it runs; neither button
// starts while a backup or an import runs.
class DatabaseSection : public QWidget {
    Q_OBJECT
public:
    DatabaseSection(BackupSettings &backups, QWidget *parent = nullptr);

    void refresh();

    QCheckBox *autoBackupBox() const { return m_autoBackup; }
    QCheckBox *encryptionBox() const { return m_encryption; }
    QLabel *lastBackupLine() const { return m_lastBackup; }
    QLabel *backupTrouble() const { return m_backupTrouble; }
    QLabel *passwordStatus() const { return m_passwordStatus; }
    QPushButton *forgetButton() const { return m_forget; }
    QPushButton *changePasswordButton() const { return m_changePassword; }
    QPushButton *backupNowButton() const { return m_backupNow; }
    QPushButton *importButton() const { return m_import; }
    QPushButton *folderRow() const { return m_folderRow; }
    QPushButton *resetFolderButton() const { return m_resetFolder; }
    QLabel *folderLabel() const { return m_folderLabel; }

private:
    BackupSettings &m_backups;
    QCheckBox *m_autoBackup;
    QLabel *m_lastBackup;
    QLabel *m_backupTrouble;
    QPushButton *m_lastBackupPath;
    QPushButton *m_folderRow;
    QLabel *m_folderLabel;
    QPushButton *m_folderLink;
    QPushButton *m_resetFolder;
    QCheckBox *m_encryption;
    QLabel *m_passwordStatus;
    QPushButton *m_changePassword;
    QPushButton *m_forget;
    QPushButton *m_backupNow;
    LoadingRing *m_backupRing;
    QPushButton *m_import;
};

} // namespace quorvel::app
