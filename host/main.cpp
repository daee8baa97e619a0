#include "app/shell/application_main.h"
#include "app/shell/detached_task.h"
#include "engine/channels/binary_messenger.h"
#include "engine/widgets/font_loader.h"
#include "host/bootstrap_mode.h"
#include "host/host_channels.h"
#include "host/host_log.h"
#include "host/os/file_registry_store.h"

#include <QApplication>
#include <QWidget>

using namespace quorvel;

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    application.setApplicationName(QStringLiteral("Quorvel"));
    engine::FontLoader::loadBundledFonts();

    host::FileRegistryStore registry(host::FileRegistryStore::defaultFilePath());
    const bool configurator = host::BootstrapMode::isConfiguratorMode(registry);
    host::BootstrapMode::writeModeFile(configurator);
    const QStringList arguments = host::BootstrapMode::applicationArguments(application.arguments(), configurator);

    engine::BinaryMessenger &messenger = engine::BinaryMessenger::instance();
    host::HostChannels channels(messenger, configurator);

    // The plain top-level window that the application's view lives in; creating it decides the mode
    // once more, this time in the host log.
    host::BootstrapMode::isConfiguratorModeLogged(registry);
    host::HostLog::write(QStringLiteral("[Quorvel][Bootstrap] OnCreate: starting the application view\n"));
    QWidget window;
    window.setWindowTitle(QStringLiteral("quorvel"));
    window.setGeometry(10, 10, 428, 700);
    window.show();

    app::ApplicationMain applicationMain(arguments, &window, messenger);
    app::runDetached(applicationMain.run());
    return application.exec();
}
