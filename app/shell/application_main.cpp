#include "app/shell/application_main.h"

#include "app/configurator/bootstrap_configurator.h"
#include "app/configurator/bootstrap_import.h"
#include "app/core/detached_task.h"
#include "app/core/error_only_logger.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/storage/order_folder_migration_service.h"
#include "app/l10n/interface_language.h"
#include "app/l10n/s.h"
#include "app/orders/deadline_alert_service.h"
#include "app/platform/native_splash.h"
#include "app/platform/window_visibility_service.h"
#include "app/shell/app_context.h"
#include "app/shell/main_screen/main_screen.h"
#include "app/shell/my_app.h"
#include "app/shell/startup_trouble_view.h"
#include "app/shell/upgrade_splash.h"
#include "app/time/advanced_stats_service.h"
#include "app/time/chip_list.h"
#include "app/time/timer_service.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/app_fonts.h"
#include "app/ui/theme/app_style_sheets.h"
#include "app/ui/widgets/plain_label.h"
#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QVBoxLayout>

namespace quorvel::app {

namespace {

QString errorText(const std::exception &error)
{
    if (const auto *platform = dynamic_cast<const engine::PlatformException *>(&error))
        return QStringLiteral("PlatformException(%1, %2)").arg(platform->code(), platform->message());
    if (const auto *missing = dynamic_cast<const engine::MissingPluginException *>(&error))
        return missing->message();
    return QString::fromUtf8(error.what());
}

// The mode file's words: "configurator", "normal", anything else, or nothing.
struct ModeFile {
    std::optional<QString> text;
    QString error;
};

ModeFile readModeFile()
{
    QFile file;
    QString error;
    if (!engine::UserTempFolder::open(file, ApplicationMain::kModeFileName, QIODevice::ReadOnly, &error))
        return {std::nullopt, error};
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(file.readAll());
    if (utf8.hasError())
        return {std::nullopt, QStringLiteral("the file is not UTF-8 text")};
    return {text.trimmed(), {}};
}

} // namespace

ApplicationMain::ApplicationMain(QStringList arguments, QWidget *view, engine::BinaryMessenger &messenger)
    : m_arguments(std::move(arguments)), m_view(view), m_messenger(messenger)
{
}

ApplicationMain::~ApplicationMain()
{
    if (!m_context)
        return;
    if (!runAndWaitWithin(m_context->chips().stopActiveSession(), kExitWriteLimit))
        qWarning() << "[App] the running session's last seconds were not written before ending";
    // The counters of the last three minutes at most.
    if (!runAndWaitWithin(m_context->advancedStats().flushNow(), kExitWriteLimit))
        qWarning() << "[App] the app-usage counters were not written before ending";
    // The screens go before the root holders they were built on: some reach the context as they go (the orders list,
    // the command center and the client form give their drop zones back), and the host's window, which holds the
    // view, outlives the application.
    show(nullptr);
}

QString ApplicationMain::dataFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void ApplicationMain::bootstrapLog(const QString &message)
{
    QFile file;
    if (engine::UserTempFolder::open(file, kBootstrapLogName, QIODevice::WriteOnly | QIODevice::Append))
        file.write((QStringLiteral("[App] ") + message + QLatin1Char('\n')).toUtf8());
}

QCoro::Task<bool> ApplicationMain::isConfiguratorMode()
{
    const ModeFile modeFile = readModeFile();
    if (!modeFile.text) {
        bootstrapLog(QStringLiteral("file check error=") + modeFile.error);
    } else if (*modeFile.text == QLatin1String("configurator")) {
        bootstrapLog(QStringLiteral("file indicates configurator"));
        co_return true;
    } else if (*modeFile.text == QLatin1String("normal")) {
        bootstrapLog(QStringLiteral("file indicates normal"));
        co_return false;
    } else if (!modeFile.text->isEmpty()) {
        bootstrapLog(QStringLiteral("file indicates unknown: ") + *modeFile.text);
    }

    if (m_arguments.contains(kConfiguratorFlag)) {
        bootstrapLog(QStringLiteral("arg indicates configurator"));
        co_return true;
    }
    if (m_arguments.contains(kNormalFlag)) {
        bootstrapLog(QStringLiteral("arg indicates normal"));
        co_return false;
    }

    try {
        const engine::MethodChannel app(engine::channel_names::kApp, m_messenger);
        const QVariant answer = co_await app.invokeMethod(engine::channel_names::kIsConfigurator);
        const bool known = answer.isValid() && !answer.isNull();
        bootstrapLog(
            QStringLiteral("appChannel isConfigurator=") +
            (known ? (answer.toBool() ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("null")));
        if (known)
            co_return answer.toBool();
    } catch (const std::exception &error) {
        bootstrapLog(QStringLiteral("appChannel error=") + errorText(error));
    }

    try {
        const engine::MethodChannel configurator(engine::channel_names::kConfigurator, m_messenger);
        co_await configurator.invokeMethod(engine::channel_names::kLoadProgress);
        bootstrapLog(QStringLiteral("configurator channel responded"));
        co_return true;
    } catch (const std::exception &error) {
        bootstrapLog(QStringLiteral("configurator channel error=") + errorText(error));
        co_return false;
    }
}

namespace {
// The check prepareNormalStart() began, until the start takes it.
std::optional<QCoro::Task<std::optional<DatabaseRecoveryInfo>>> &earlyIntegrityCheck()
{
    static std::optional<QCoro::Task<std::optional<DatabaseRecoveryInfo>>> check;
    return check;
}

void startErrorLog()
{
    ErrorOnlyLogger &logger = ErrorOnlyLogger::instance();
    logger.initialize(ApplicationMain::dataFolder());
    logger.installQtMessageHandler();
}
} // namespace

void ApplicationMain::prepareNormalStart()
{
    if (earlyIntegrityCheck())
        return;
    startErrorLog();
    DatabaseHelper::instance().setDatabasePath(dataFolder());
    earlyIntegrityCheck() = DatabaseHelper::instance().restorer().ensureDatabaseIntegrity();
}

QCoro::Task<std::optional<DatabaseRecoveryInfo>> ApplicationMain::integrityCheck()
{
    if (earlyIntegrityCheck()) {
        QCoro::Task<std::optional<DatabaseRecoveryInfo>> check = std::move(*earlyIntegrityCheck());
        earlyIntegrityCheck().reset();
        co_return co_await std::move(check);
    }
    co_return co_await DatabaseHelper::instance().restorer().ensureDatabaseIntegrity();
}

QCoro::Task<> ApplicationMain::run()
{
    QPointer<ApplicationMain> self(this);
    co_await DateFormatPreferences::instance().initialize();
    // Set already when the check began early: set again, it would drop the connection that check opened.
    if (!earlyIntegrityCheck())
        DatabaseHelper::instance().setDatabasePath(dataFolder());

    const bool configurator = co_await isConfiguratorMode();
    if (!self)
        co_return;
    bootstrapLog(QStringLiteral("main isConfigurator=") +
                 (configurator ? QStringLiteral("true") : QStringLiteral("false")));
    if (configurator) {
        bootstrapLog(QStringLiteral("main branch configurator"));
        // The configurator carries its own texts and touches no database, log or root holder.
        AppFonts::applyAsDefault();
        show(new BootstrapConfigurator(m_messenger));
        co_return;
    }
    co_await runNormal();
}

QCoro::Task<> ApplicationMain::runNormal()
{
    startErrorLog();

    const std::optional<bool> hasRunBefore = engine::Preferences::instance().getBool(preference_keys::kHasRunBefore);
    qInfo("[App] has_run_before raw: %s", hasRunBefore ? (*hasRunBefore ? "true" : "false") : "null");
    co_await startNormally(!hasRunBefore.value_or(false));
}

QCoro::Task<> ApplicationMain::startNormally(bool firstRun)
{
    QPointer<ApplicationMain> self(this);
    std::optional<StartFailure> failure;
    // The first start of a new version on an older file upgrades it before anything can be shown: the splash says so.
    const UpgradeSplash upgradeSplash(DatabaseHelper::instance().upgradeProgress(), m_messenger);
    try {
        std::optional<DatabaseRecoveryInfo> recovery = co_await integrityCheck();
        if (!self)
            co_return;
        // On the first start a missing file is what is expected, and an empty register is its answer: nothing to
        // tell. A file set aside or a backup put in its place is told on every start, the first one too.
        if (firstRun && recovery && !recovery->restored && !recovery->setAsideAs)
            recovery.reset();
        co_await openAndShow(recovery, firstRun);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (self && failure)
        co_await reportFailure(*failure, firstRun);
}

ApplicationMain::StartFailure ApplicationMain::failureOf(const std::exception &error)
{
    StartFailure failure{errorText(error), std::nullopt};
    if (const auto *unavailable = dynamic_cast<const DatabaseUnavailable *>(&error)) {
        failure.trouble = *unavailable;
        return failure;
    }
    // A folder (or anything else that is no file) where the file belongs: the user can move it away and try again.
    const QString path = DatabaseHelper::instance().databaseFilePath();
    if (const QFileInfo there(path); there.exists() && !there.isFile()) {
        failure.trouble = DatabaseUnavailable(DatabaseFault::notAFile, path, failure.text);
        return failure;
    }
    // The open after the check (a new file on a full drive, a restored one that a lock holds) fails the same ways.
    const DatabaseFault fault = DatabaseUnavailable::faultOf(error);
    if (fault == DatabaseFault::damaged || fault == DatabaseFault::other)
        return failure;
    failure.trouble = DatabaseUnavailable::measured(fault, DatabaseHelper::instance().databaseFilePath(), error);
    return failure;
}

QCoro::Task<> ApplicationMain::reportFailure(StartFailure failure, bool firstRun)
{
    if (!failure.trouble) {
        co_await failStart(failure.text);
        co_return;
    }
    ErrorOnlyLogger::instance().logError(QStringLiteral("App startup stopped: the database cannot be used now"),
                                         failure.text, std::nullopt, ErrorOnlyLogger::kSeverityError);
    // Nothing of the program was built: the texts come in the chosen language all the same.
    S::load(InterfaceLanguage::fromPreferences(engine::Preferences::instance()));
    QPointer<ApplicationMain> self(this);
    auto *view = new StartupTroubleView(*failure.trouble, [self, firstRun] {
        if (!self)
            return;
        // After the click has been handled: the start replaces the view whose button was pressed.
        QMetaObject::invokeMethod(
            self.data(),
            [self, firstRun] {
                if (!self)
                    return;
                // The error log could not be opened at a start on a drive that was read-only (or full): it is
                // opened again now that the drive may be writable.
                ErrorOnlyLogger::instance().initialize(dataFolder());
                runDetached(self->startNormally(firstRun));
            },
            Qt::QueuedConnection);
    });
    // The backup password typed because the keyring cannot be read: the retry's restore uses it once.
    view->onPasswordTyped(
        [](const QString &password) { DatabaseHelper::instance().restorer().setTypedBackupPassword(password); });
    show(view);
    co_await hideNativeSplash(m_messenger);
}

QCoro::Task<> ApplicationMain::openAndShow(std::optional<DatabaseRecoveryInfo> recovery, bool firstRun)
{
    QPointer<ApplicationMain> self(this);
    // Open already at a start: its check and open ran on the database's thread while the splash was drawn. A first
    // start makes the file here, on the database's thread, while this one takes the main screen's faces, which it
    // needs next (a face taken on another thread would be taken again on this one).
    QCoro::Task<std::shared_ptr<engine::Database>> opening = DatabaseHelper::instance().database();
    AppFonts::loadFirstScreenFaces();
    co_await std::move(opening);
    // Order folders that a renaming left under names the database does not know, when the program last ended
    // half way through it, go back to the names it knows.
    OrderFolderMigrationService folderMigration(DatabaseHelper::instance());
    co_await folderMigration.recoverInterruptedRenames();
    engine::Preferences &preferences = engine::Preferences::instance();
    BootstrapImport bootstrapImport(m_messenger, DatabaseHelper::instance(), preferences,
                                    DateFormatPreferences::instance());
    co_await bootstrapImport.consumeBootstrapData();
    if (!self)
        co_return;
    // Every screen takes its texts when it is built, the first main screen too: the interface language (perhaps
    // just chosen in the configurator) is loaded before anything is built. QLocale carries the date-formatting data
    // of every locale itself: nothing else to load.
    S::load(InterfaceLanguage::fromPreferences(preferences));
    // The window was made before the language was known; its widgets (day names, number fields) follow it.
    if (m_view)
        m_view->window()->setLocale(QLocale());
    m_context = std::make_unique<AppContext>(DatabaseHelper::instance());
    // For the host's log, which the start bench reads.
    connect(m_context.get(), &AppContext::figuresDrawn, this,
            [this] { runDetached(tellStartFiguresDrawn(m_messenger)); });
    m_context->deadlineAlerts().startChecks();
    startUsageSampling();
    followWindowVisibility();
    if (firstRun) {
        preferences.setBool(preference_keys::kHasRunBefore, true);
        if (!co_await preferences.flush())
            throw std::runtime_error("the preference store cannot be written");
    }
    bootstrapLog(QStringLiteral("main branch normal"));
    if (!self)
        co_return;
    // The root goes into the view first, and the main screen is built inside it: its widgets take the root's font
    // and style sheet as they are made, instead of being styled again as a whole when the root and the view take it.
    auto *app = new MyApp(nullptr, recovery, m_messenger);
    AppContext *context = m_context.get();
    app->setHomeFactory([context](QWidget *parent) { return new MainScreen(*context, parent); });
    // Once the user sees the program, the rest of the file is read.
    connect(app, &MyApp::firstFrameShown, this, [this] { runDetached(checkDatabaseDeeply()); });
    show(app);
    app->restartHome();
}

QCoro::Task<> ApplicationMain::checkDatabaseDeeply()
{
    QPointer<ApplicationMain> self(this);
    DatabaseHelper &helper = DatabaseHelper::instance();
    const bool damaged = co_await helper.restorer().isOpenDatabaseDamaged();
    if (!self || !m_context)
        co_return;
    if (!damaged) {
        // Backups are made of a file that passed: a damaged one never takes the place of a good backup.
        helper.backupScheduler().start();
        co_return;
    }
    // The screens hold what they read from the damaged file: they go, and come back on the restored one, with the
    // notice a restore at the start gives. The running session's seconds are not written into the damaged file.
    show(nullptr);
    m_context.reset();
    std::optional<StartFailure> failure;
    try {
        const DatabaseRecoveryInfo recovery = co_await helper.restorer().restoreDamagedDatabase();
        if (!self)
            co_return;
        co_await openAndShow(recovery, false);
    } catch (const std::exception &error) {
        failure = failureOf(error);
    }
    if (self && failure)
        co_await reportFailure(*failure, false);
}

QCoro::Task<> ApplicationMain::failStart(QString failure)
{
    ErrorOnlyLogger::instance().logError(QStringLiteral("CRITICAL: App startup failed"), failure, std::nullopt,
                                         ErrorOnlyLogger::kSeverityCritical);
    // Nothing of the program was built: the text comes in the chosen language all the same.
    S::load(InterfaceLanguage::fromPreferences(engine::Preferences::instance()));
    showStartupFailure(failure);
    // Without a root nobody else takes the splash away, and it would cover the failure text.
    co_await hideNativeSplash(m_messenger);
}

void ApplicationMain::startUsageSampling()
{
    AppContext *context = m_context.get();
    context->advancedStats().initialize(context->timer());
    if (qGuiApp && !m_followsSuspension) {
        m_followsSuspension = true;
        connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
            if (state == Qt::ApplicationSuspended && m_context)
                runDetached(m_context->advancedStats().flushNow());
        });
    }
}

void ApplicationMain::followWindowVisibility()
{
    WindowVisibilityService &visibility = WindowVisibilityService::instance();
    TimerService &timer = m_context->timer();
    timer.setTimeShown(visibility.visible());
    connect(&visibility, &WindowVisibilityService::visibleChanged, &timer, &TimerService::setTimeShown);
}

void ApplicationMain::show(QWidget *root)
{
    if (!m_view) {
        delete root;
        return;
    }
    auto *layout = qobject_cast<QVBoxLayout *>(m_view->layout());
    if (!layout) {
        layout = new QVBoxLayout(m_view);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    while (QLayoutItem *item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (!root)
        return;
    root->setParent(m_view);
    layout->addWidget(root);
    root->show();
}

void ApplicationMain::showStartupFailure(const QString &error)
{
    auto *text = new PlainLabel(S::current().startup_failure_message(error));
    text->setObjectName(QStringLiteral("startupFailure"));
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    QFont font = text->font();
    font.setPointSize(AppFonts::kLargePoints);
    text->setFont(font);
    text->setStyleSheet(AppStyleSheets::textColor(AppColors::startupFailureText()));
    show(text);
}

} // namespace quorvel::app
