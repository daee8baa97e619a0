#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace quorvel::app {

class LogoBox;
class BasicsSettings;
class StorageStatusTile;
class ToggleSwitch;

// The settings page's "Basics" card: the choice of the orders root folder, the orders folder's name, the storage
// tile, the hourly rate and the monthly goal (digits only), billing by half hours, the logo, and "Save User Data",
// enabled once the entries are complete.
class BasicsSection : public QWidget {
    Q_OBJECT
public:
    BasicsSection(BasicsSettings &state, QWidget *parent = nullptr);

    void refresh();

    QPushButton *selectDirectoryButton() const { return m_selectDirectory; }
    QLineEdit *folderNameField() const { return m_folderName; }
    StorageStatusTile *storageTile() const { return m_storage; }
    QLineEdit *rateField() const { return m_rate; }
    QLineEdit *goalField() const { return m_goal; }
    ToggleSwitch *halfHourSwitch() const { return m_halfHour; }
    LogoBox *logoBox() const { return m_logo; }
    QPushButton *saveButton() const { return m_save; }

    // Lays a wait over the window, runs the root folder choice and takes the wait away however it ends.
    void selectDirectory();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    BasicsSettings &m_state;
    QPushButton *m_selectDirectory;
    QLineEdit *m_folderName;
    StorageStatusTile *m_storage;
    QLineEdit *m_rate;
    QLineEdit *m_goal;
    QList<QLabel *> m_helps;
    ToggleSwitch *m_halfHour;
    LogoBox *m_logo;
    QPushButton *m_save;
};

} // namespace quorvel::app
