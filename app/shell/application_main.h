#pragma once

#include "app/data/backup/database_recovery_info.h"
#include "app/data/db/database_unavailable.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

class AppContext;

// The application's entry: prepares the data layer, decides whether this process runs the
// first-run configurator or the normal application, and builds the one user interface that fits
// inside the view the host gives it. Each step of the mode decision goes to the start-up log.
class ApplicationMain : public QObject {
    Q_OBJECT
public:
    static inline const QString kBootstrapLogName = QStringLiteral("quorvel_bootstrap_app.log");
    static inline const QString kModeFileName = QStringLiteral("quorvel_bootstrap_mode.txt");
    static inline const QString kConfiguratorFlag = QStringLiteral("--quorvel-configurator");
    static inline const QString kNormalFlag = QStringLiteral("--quorvel-normal");
    // How long ending waits for each last write: the running session's, then the app-usage counters'.
    static constexpr std::chrono::milliseconds kExitWriteLimit{3000};

    ApplicationMain(QStringList arguments, QWidget *view, engine::BinaryMessenger &messenger);
    // Every way the program ends takes the application down here, before its objects go: the running session's
    // unsaved seconds and the app-usage counters are written first (a database that does not answer holds the end up
    // for a few seconds at most), then the screens in the view go, and the root holders after them.
    ~ApplicationMain() override;

    // Begins the start's database check (a read of the file on other threads, then its open on the database's own)
    // while the host draws the splash, in normal mode only: the application's start, after the splash's first frame,
    // takes its outcome instead of checking then. Returns at once.
    static void prepareNormalStart();

    QCoro::Task<> run();
    // First answer wins: the mode file, the start-up flags, the host's answer, then whether the
    // configurator channel answers at all. Never raises.
    QCoro::Task<bool> isConfiguratorMode();
    // Appends "[App] <message>" to the start-up log; every error is swallowed.
    static void bootstrapLog(const QString &message);
    // The folder of the database and the error log; the host keys its one-instance lock by it.
    static QString dataFolder();

    AppContext *context() const { return m_context.get(); }

private:
    // Why a start did not come up: the text of what failed, and what the user can do about a database that cannot
    // be used now (its file left as it was).
    struct StartFailure {
        QString text;
        std::optional<DatabaseUnavailable> trouble;
    };

    QCoro::Task<> runNormal();
    // The guarded part of the start, again on each retry.
    QCoro::Task<> startNormally(bool firstRun);
    static StartFailure failureOf(const std::exception &error);
    // A database that cannot be used now shows what is wrong with a retry; anything else the failure text.
    QCoro::Task<> reportFailure(StartFailure failure, bool firstRun);
    // The check begun by prepareNormalStart(), else one begun now.
    static QCoro::Task<std::optional<DatabaseRecoveryInfo>> integrityCheck();
    // Opens the database and shows the main screen with the notice of a restore, if any; throws when the start fails.
    QCoro::Task<> openAndShow(std::optional<DatabaseRecoveryInfo> recovery, bool firstRun);
    // After the first frame: the deep check of the database. A file that passes is backed up from then on; a damaged
    // one is restored as at the start and the program comes up again on it.
    QCoro::Task<> checkDatabaseDeeply();
    // Logs the failure and shows it in place of the application.
    QCoro::Task<> failStart(QString failure);
    // Starts the app-usage sampling and writes its counters when the application is suspended.
    void startUsageSampling();
    // The running time is drawn only in the window: while the host has it hidden, nothing ticks to draw it.
    void followWindowVisibility();
    // Puts the root in the view in place of what it held; nothing for a null root.
    void show(QWidget *root);
    void showStartupFailure(const QString &error);

    QStringList m_arguments;
    QPointer<QWidget> m_view;
    engine::BinaryMessenger &m_messenger;
    std::unique_ptr<AppContext> m_context;
    bool m_followsSuspension = false;
};

} // namespace quorvel::app
