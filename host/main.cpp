#include "app/core/detached_task.h"
#include "app/platform/update_checker.h"
#include "app/shell/application_main.h"
#include "engine/channels/binary_messenger.h"
#include "engine/platform/user_temp_folder.h"
#include "engine/widgets/font_loader.h"
#include "host/bootstrap_mode.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"
#include "host/os/qt_display_info.h"
#include "host/os/session_end_signals.h"
#include "host/os/unix_single_instance.h"
#include "host/previous_run.h"
#include "host/window/popover_window.h"

#include <QApplication>

#include <cstdio>

using namespace quorvel;

namespace {

// Runs the application inside the view the window gives it.
std::unique_ptr<QObject> startApplication(QWidget *view, const QStringList &arguments)
{
    auto application = std::make_unique<app::ApplicationMain>(arguments, view, engine::BinaryMessenger::instance());
    app::runDetached(application->run());
    return application;
}

} // namespace

int main(int argc, char **argv)
{
    // The panel is small and, while the timer runs, redraws its clock every second: through X's shared-memory
    // images each redraw waits for the server's answer, which wakes the program three more times a second than a
    // plain image sent over the socket does. A value the user gives the variable stays.
    if (!qEnvironmentVariableIsSet("QT_XCB_NO_MITSHM"))
        qputenv("QT_XCB_NO_MITSHM", "1");
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quorvel"));
    application.setApplicationVersion(app::UpdateChecker::installedVersion());
    // One program per user and data folder, settled before anything reads the registry or opens the database: a
    // later start asks the running one for its panel and ends.
    host::UnixSingleInstance instance(app::ApplicationMain::dataFolder(), engine::UserTempFolder::path());
    switch (instance.claim()) {
    case host::SingleInstance::Claim::AskedOther:
        std::fputs("Quorvel is already running; its panel was asked to show.\n", stderr);
        return 0;
    case host::SingleInstance::Claim::OtherSilent:
        std::fputs("Quorvel is already running for this data folder but does not answer.\n", stderr);
        return 1;
    case host::SingleInstance::Claim::Unguarded:
        std::fputs("Quorvel cannot tell whether it is already running for this data folder; it starts anyway.\n",
                   stderr);
        break;
    case host::SingleInstance::Claim::First:
        break;
    }
    // The panel hides when closed; only the paths that end the process end the event loop.
    application.setQuitOnLastWindowClosed(false);

    host::FileRegistryStore registry(host::FileRegistryStore::defaultFilePath());
    // Looked at only when the registry asks for the set-up: a lost or damaged registry never sends a user whose
    // application has run here before to the first-run configurator.
    const auto previousRun = [] { return host::PreviousRun::found(host::PreviousRun::applicationFiles()); };
    const bool configurator = host::BootstrapMode::decideMode(registry, previousRun);
    host::BootstrapMode::writeModeFile(configurator);
    // The bundled faces load off the UI thread, and the application waits for its face before its first screen. The
    // set-up draws text at once; in normal mode the splash draws none (only while an upgrade of the database holds the
    // start up, in the system's face), and the loading begins once the panel is shown, so that it does not hold up the
    // showing.
    if (configurator)
        engine::FontLoader::loadBundledFontsInBackground();
    const auto prepareNormalStart = [] {
        engine::FontLoader::loadBundledFontsInBackground();
        app::ApplicationMain::prepareNormalStart();
    };
    const QStringList arguments = host::BootstrapMode::applicationArguments(application.arguments(), configurator);

    host::QtDisplayInfo display;
    host::PopoverWindow window(host::EngineProject{arguments, startApplication, previousRun, prepareNormalStart},
                               registry, display, engine::BinaryMessenger::instance());
    if (!window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)))
        return 1;
    window.setQuitOnClose(false);
    // The system ending the process ends it the way Exit does: the application writes its running work first.
    host::SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &host::SessionEndSignals::endRequested, &window, &host::PopoverWindow::exitProgram);
    // A later start shows the panel the way the tray's "Show Quorvel" does, also while the splash or the
    // configurator is up.
    QObject::connect(&instance, &host::SingleInstance::showRequested, &window, [&window] {
        host::HostLog::write(QStringLiteral("[Quorvel][Instance] a later start asked for the panel\n"));
        window.showPopover();
    });
    // From the moment the program begins to end (or to restart), a later start waits for the lock instead of asking
    // a process that will not show anything.
    QObject::connect(&window, &host::Win32Window::destroying, &instance, &host::SingleInstance::stopListening);
    QObject::connect(&window, &host::Win32Window::handingOver, &instance, &host::SingleInstance::stopListening);
    const int exitCode = application.exec();
    instance.stopListening();
    return exitCode;
}
