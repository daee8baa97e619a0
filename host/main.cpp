#include "app/core/detached_task.h"
#include "app/shell/application_main.h"
#include "engine/channels/binary_messenger.h"
#include "engine/widgets/font_loader.h"
#include "host/bootstrap_mode.h"
#include "host/os/file_registry_store.h"
#include "host/os/qt_display_info.h"
#include "host/os/session_end_signals.h"
#include "host/previous_run.h"
#include "host/window/popover_window.h"

#include <QApplication>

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
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quorvel"));
    // The panel hides when closed; only the paths that end the process end the event loop.
    application.setQuitOnLastWindowClosed(false);
    // Off the UI thread: the splash draws no text, and the application waits for its face before its first screen.
    engine::FontLoader::loadBundledFontsInBackground();

    host::FileRegistryStore registry(host::FileRegistryStore::defaultFilePath());
    // Looked at only when the registry asks for the set-up: a lost or damaged registry never sends a user whose
    // application has run here before to the first-run configurator.
    const auto previousRun = [] { return host::PreviousRun::found(host::PreviousRun::applicationFiles()); };
    const bool configurator = host::BootstrapMode::decideMode(registry, previousRun);
    host::BootstrapMode::writeModeFile(configurator);
    const QStringList arguments = host::BootstrapMode::applicationArguments(application.arguments(), configurator);

    host::QtDisplayInfo display;
    host::PopoverWindow window(host::EngineProject{arguments, startApplication, previousRun}, registry, display,
                               engine::BinaryMessenger::instance());
    if (!window.create(QStringLiteral("quorvel"), QPoint(10, 10), QSize(640, 1040)))
        return 1;
    window.setQuitOnClose(false);
    // The system ending the process ends it the way Exit does: the application writes its running work first.
    host::SessionEndSignals sessionEnd;
    QObject::connect(&sessionEnd, &host::SessionEndSignals::endRequested, &window, &host::PopoverWindow::exitProgram);
    return application.exec();
}
