#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::host {

class RegistryStore;

// How the host tells which of its two lives this start is: the first-run configurator, or the
// normal application; and how it tells the application (a mode file and a start-up flag).
class BootstrapMode {
public:
    static inline const QString kModeFileName = QStringLiteral("quorvel_bootstrap_mode.txt");
    static inline const QString kConfiguratorFlag = QStringLiteral("--quorvel-configurator");
    static inline const QString kNormalFlag = QStringLiteral("--quorvel-normal");

    // Normal once ConfigComplete is a non-zero DWORD and no progress value is left.
    static bool isConfiguratorMode(const RegistryStore &registry);
    // The same rule, decided again when the main window is created, with each step in the host log.
    static bool isConfiguratorModeLogged(const RegistryStore &registry);
    // Replaces the mode file in the user's private temporary folder with "configurator" or "normal"
    // (no line end); failures are silent.
    static void writeModeFile(bool configurator);
    // The program's own arguments without its name, followed by the flag of the mode.
    static QStringList applicationArguments(const QStringList &processArguments, bool configurator);
};

} // namespace quorvel::host
