#pragma once

#include "app/data/storage/storage_health_result.h"
#include "engine/db/row.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <optional>

class QWidget;

namespace quorvel::app {

class DatabaseHelper;
class FlagNotifier;
class RealNotifier;

// The archive check: users move the folders of finished orders away (to compress and keep them elsewhere); the check
// then marks every order whose work folder is gone as finished and closed (archived) and every order whose folder is
// there as not finished. It runs only while the orders catalog can be reached: a drive that is not plugged in would
// otherwise make every order look archived. Progress goes to the archiving dialog's busy and progress values; the
// screen redraws on changed().
class ArchiveScreenState : public QObject {
    Q_OBJECT
public:
    // What one row looked like on the disk, found off the UI thread.
    struct FolderLookup {
        bool folderExists = false;
        // The orders catalog, asked only when the order's folder is missing.
        StorageHealthResult catalog;
    };

    // Dialogs and messages appear over `context`; busy and progress belong to the dialog and may go before the state.
    ArchiveScreenState(DatabaseHelper &database, FlagNotifier *busy, RealNotifier *progress, QWidget *context,
                       QObject *parent = nullptr);

    // Runs the check once and completes when every order is done, when it stopped because the orders catalog cannot
    // be reached (explained in the storage dialog once the flags are cleared), or when a database error ended it
    // (thrown to the caller). Orders done before a stop or an error keep their new values, the others stay as they
    // are. The running flag and busy are cleared in every case. A start while a check runs returns at once.
    QCoro::Task<> checkAndMarkArchivedOrders();

    bool isRunning() const { return m_running; }
    double progress() const { return m_progress; }

    // The columns an order gets: is_finish 1 and is_closed 1 when it has no folder path, an empty one or no folder at
    // that path; is_finish 0 alone (is_closed untouched) when the folder is there.
    static engine::Row archiveValues(const QVariant &folderPath, bool folderExists);
    // Whether the orders catalog can be read now: ok; noDirectory when it is missing or no folder; noAccess when it
    // cannot be listed. Reads the disk; call it off the UI thread.
    static StorageHealthResult inspectCatalog(const QString &catalog);
    // Whether a folder exists at the order's path (none for a null or empty path) and, when not, the catalog's state.
    // Reads the disk; call it off the UI thread.
    static FolderLookup lookUpFolder(const QVariant &folderPath, const QString &catalog);

signals:
    // The running flag or the progress changed.
    void changed();

private:
    enum class Outcome { done, noOrders, stopped, gone };

    QCoro::Task<Outcome> run();
    void begin();
    void finish();
    QCoro::Task<> explainProblem();

    DatabaseHelper &m_database;
    QPointer<FlagNotifier> m_busy;
    QPointer<RealNotifier> m_progressValue;
    QPointer<QWidget> m_context;
    bool m_running = false;
    double m_progress = 0.0;
    std::optional<StorageHealthResult> m_problem;
};

} // namespace quorvel::app
