#pragma once

#include <QWidget>

class QCheckBox;
class QPushButton;

namespace quorvel::app {

class FolderSettings;

// The settings page's "Folders & archive" card: the two switches of order creation, the folder name format, the
// additional subfolders, the order archiving and the move of the orders folder to another drive.
class FoldersSection : public QWidget {
    Q_OBJECT
public:
    FoldersSection(FolderSettings &state, QWidget *parent = nullptr);

    void refresh();

    QCheckBox *openFolderBox() const { return m_openFolder; }
    QCheckBox *copyConfirmationBox() const { return m_copyConfirmation; }
    QPushButton *subfoldersRow() const { return m_subfolders; }
    QPushButton *archiveRow() const { return m_archive; }

    // The dialogs of the rows, over the page's window.
    void showDirectoriesDialog();
    void showArchiveManagementDialog();

private:
    FolderSettings &m_state;
    QCheckBox *m_openFolder;
    QCheckBox *m_copyConfirmation;
    QPushButton *m_subfolders;
    QPushButton *m_archive;
};

} // namespace quorvel::app
