#pragma once

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace quorvel::app {

class OptionsScreenState;
class StorageStatusTile;

// The settings page's "Basics" card: the choice of the orders root folder, the orders folder's name, the storage
// tile, and the user's figures and logo.
class BasicsSection : public QWidget {
    Q_OBJECT
public:
    BasicsSection(OptionsScreenState &state, QWidget *parent = nullptr);

    void refresh();

    QPushButton *selectDirectoryButton() const { return m_selectDirectory; }
    QLineEdit *folderNameField() const { return m_folderName; }
    StorageStatusTile *storageTile() const { return m_storage; }

    // Lays a wait over the window, runs the root folder choice and takes the wait away however it ends.
    void selectDirectory();

private:
    OptionsScreenState &m_state;
    QPushButton *m_selectDirectory;
    QLineEdit *m_folderName;
    StorageStatusTile *m_storage;
};

} // namespace quorvel::app
