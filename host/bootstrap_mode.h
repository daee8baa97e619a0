#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace quorvel::host {

class RegistryStore;

// How the host tells which of its two lives this start is: the first-run configurator, or the
// normal application; and how it tells the application (a mode file and a start-up flag).
class BootstrapMode {
public:
    static inline const QString kModeFileName = QStringLiteral("quorvel_bootstrap_mode.txt");
    static inline const QString kConfiguratorFlag = QStringLiteral("--quorvel-configurator");
    static inline const QString kNormalFlag = QStringLiteral("--quorvel-normal");

    // Whether the application has run in this home before (see PreviousRun); an empty check answers no.
    using PreviousRunCheck = std::function<bool()>;

    // The registry's rule: normal once ConfigComplete is a non-zero DWORD and no progress value is left.
    static bool isConfiguratorMode(const RegistryStore &registry);
    // The start's decision: the registry's rule, unless it asks for the set-up while the application has run in this
    // home before (a registry lost, or set aside as damaged). Then the start is normal and the set-up is written back
    // as complete: ConfigComplete a DWORD 1 and no progress value. A registry that says normal is all that is read, so
    // the usual start looks at no other file. The host log tells when an earlier run overruled the registry.
    static bool decideMode(RegistryStore &registry, const PreviousRunCheck &previousRun);
    // The same decision taken again when the main window is created, with each step in the host log.
    static bool decideModeLogged(RegistryStore &registry, const PreviousRunCheck &previousRun);
    // Replaces the mode file in the user's private temporary folder with "configurator" or "normal"
    // (no line end); failures are silent.
    static void writeModeFile(bool configurator);
    // The program's own arguments without its name, followed by the flag of the mode.
    static QStringList applicationArguments(const QStringList &processArguments, bool configurator);
};

} // namespace quorvel::host
