#pragma once

#include "app/data/storage/order_folder_format.h"
#include "app/data/storage/order_folder_migration_plan.h"

#include <QList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;

namespace quorvel::app {

class DatabaseHelper;
class LinearProgressBar;
class OrderFolderFormatSettingsState;
class StorageFileSystem;

// The panel in which the user edits the order folders' naming rule: a pick of the kind of value for each of the four
// parts and of the separator after each of the first three, a preview of a sample order's folder name (with a
// warning while no part holds the order number, and a shuffle sign while the names would not sort by time), and two
// buttons: save the rule for future orders, or save it and rename the existing order folders after a preflight
// report that the user confirms. Built anew each time it is shown, so it starts from the stored rule.
class OrderFolderFormatSettings : public QWidget {
    Q_OBJECT
public:
    // The disk the folders are renamed on: the real one unless a test gives another.
    explicit OrderFolderFormatSettings(DatabaseHelper &database, QWidget *parent = nullptr,
                                       std::shared_ptr<StorageFileSystem> disk = nullptr);
    ~OrderFolderFormatSettings() override;

    OrderFolderFormatSettingsState &state() { return *m_state; }

private:
    void buildUi();
    void refresh();
    // The rule to store; none while one is being stored, or (with the error notice) when it lacks the order number.
    std::optional<OrderFolderFormat> ruleToStore(bool busy);
    QCoro::Task<> saveFormat();
    QCoro::Task<> confirmMigration();

    DatabaseHelper &m_database;
    std::shared_ptr<StorageFileSystem> m_disk;
    OrderFolderFormatSettingsState *m_state;

    QLabel *m_loading = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_dateHint = nullptr;
    QList<QComboBox *> m_slotBoxes;
    QList<QComboBox *> m_separatorBoxes;
    QLabel *m_numberWarning = nullptr;
    QLabel *m_sortingWarning = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_saveButton = nullptr;
    QPushButton *m_renameButton = nullptr;
    QWidget *m_progressRow = nullptr;
    LinearProgressBar *m_progressBar = nullptr;
    QLabel *m_progressText = nullptr;
};

} // namespace quorvel::app
