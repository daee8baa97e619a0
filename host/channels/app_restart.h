#pragma once

namespace quorvel::host {

class PopoverWindow;
class ProcessLauncher;

// Replaces this process with a new one of the same program: the new process is started first,
// without arguments, then the main window goes and the event loop ends.
class AppRestart {
public:
    static inline const char *const kErrorCode = "RESTART_FAILED";
    static inline const char *const kErrorMessage = "The program could not be started again";

    // When the new process cannot be started (or the program's path is unknown), this process
    // keeps running and PlatformException(kErrorCode, kErrorMessage) is thrown: ending it then
    // would leave the user without the program.
    static void restart(PopoverWindow &window, ProcessLauncher &processes);
};

} // namespace quorvel::host
