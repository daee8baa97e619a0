#include "host/channels/app_restart.h"

#include "engine/channels/platform_exception.h"
#include "host/host_log.h"
#include "host/os/process_launcher.h"
#include "host/window/popover_window.h"

namespace quorvel::host {

void AppRestart::restart(PopoverWindow &window, ProcessLauncher &processes)
{
    const QString program = processes.programPath();
    // Before the new process can ask this one for its panel and end, finding it still answering.
    if (!program.isEmpty())
        emit window.handingOver();
    if (program.isEmpty() || !processes.startDetached(program, QStringList())) {
        HostLog::write(QStringLiteral("[Quorvel] Restart failed: the program could not be started\n"));
        throw engine::PlatformException(QString::fromLatin1(kErrorCode), QString::fromLatin1(kErrorMessage));
    }
    window.setQuitOnClose(true);
    window.destroyWindow();
}

} // namespace quorvel::host
