#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::app {

class DatabaseHelper;
class DirectoryMigrationState;
class SettingsPagePlatform;

// The Folders card's values, free of widgets: opening an order's folder once it is made, copying the order
// confirmation's text, the subfolders made in every order folder, and moving the orders folder elsewhere. Results
// that come after the page closed are dropped.
class FolderSettings : public QObject {
    Q_OBJECT
public:
    FolderSettings(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform, QObject *parent = nullptr);

    bool openFolderAfterOrderCreation() const { return m_openFolderAfterOrderCreation; }
    void setOpenFolderAfterOrderCreation(bool open);
    bool copyConfirmationText() const { return m_copyConfirmationText; }
    void setCopyConfirmationText(bool copy);

    QStringList customDirectories() const { return m_customDirectories; }
    enum class AddResult { added, unchanged, limit, refused };
    // Adds the name made safe (custom_directory_rules::sanitizeDirectoryName) unless the list is full, the name is
    // blank or cannot be a folder, or it is there already; stores the list when added.
    AddResult addDirectory(const QString &name);
    // Removes the first entry equal to the name and stores the list.
    void removeDirectory(const QString &name);

    DirectoryMigrationState &migration() const { return *m_migration; }
    DatabaseHelper &database() const { return m_database; }

    // Reads the two switches; a failure reaches the caller and leaves both as they were.
    QCoro::Task<> loadSwitches();
    QCoro::Task<> loadCustomDirectories();

signals:
    void changed();

private:
    void saveCustomDirectories();

    DatabaseHelper &m_database;
    DirectoryMigrationState *m_migration;

    bool m_openFolderAfterOrderCreation = true;
    bool m_copyConfirmationText = false;
    QStringList m_customDirectories;
};

} // namespace quorvel::app
