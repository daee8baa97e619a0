#pragma once

#include "app/settings/page/settings_page_platform.h"

#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace quorvel::app {

class DatabaseHelper;

// The move of the orders folder to another drive or folder, after the user copied it there: asks where the copy is
// (the copy itself, or the drive or folder that holds it under the orders folder's name), checks that it holds the
// client and order folders the stored paths will point to, and only then rewrites those paths and the root and
// catalog settings. Nothing on disk is moved or copied; the disk is looked at off the UI thread, within a time limit.
// The state lives as long as the settings page; results that come after it are dropped.
class DirectoryMigrationState : public QObject {
    Q_OBJECT
public:
    DirectoryMigrationState(DatabaseHelper &database, std::shared_ptr<SettingsPagePlatform> platform,
                            QObject *parent = nullptr);
    ~DirectoryMigrationState() override;

    // From the write check passed to the end of the move.
    bool isRunning() const { return m_running; }
    // The result line of the last move, until the next one starts.
    std::optional<QString> statusText() const { return m_statusText; }

    // The whole move, from the folder picker to the notice; every failure ends in a notice, none reaches the caller.
    QCoro::Task<> pickDirectoryForMigration();

signals:
    void changed();
    // The move stored a new root folder and catalog name.
    void catalogMoved(const QString &root, const QString &catalogName);

private:
    QCoro::Task<> migrate();
    void setRunning(bool running);

    DatabaseHelper &m_database;
    std::shared_ptr<SettingsPagePlatform> m_platform;
    bool m_running = false;
    std::optional<QString> m_statusText;
};

} // namespace quorvel::app
