#include "host/bootstrap_mode.h"

#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/registry_store.h"
#include "host/registry_names.h"

#include <QFile>

namespace quorvel::host {

namespace {

// Asks previousRun and, when the application has run in this home before, writes the completed set-up back.
bool overruledByPreviousRun(RegistryStore &registry, const BootstrapMode::PreviousRunCheck &previousRun)
{
    if (!previousRun || !previousRun())
        return false;
    bool written =
        registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, RegistryStore::Value::dword(1));
    QStringList progressValues = registry_names::kProgressValues;
    progressValues.append(registry_names::kProgressOrderFormatPreset);
    for (const QString &progress : std::as_const(progressValues))
        written = registry.remove(registry_names::kBootstrapKey, progress) && written;
    HostLog::write(written ? QStringLiteral("[Quorvel][Bootstrap] the application has run in this home before: the "
                                            "set-up counts as complete and the registry says so again\n")
                           : QStringLiteral("[Quorvel][Bootstrap] the application has run in this home before: the "
                                            "set-up counts as complete, but the registry cannot be told so\n"));
    return true;
}

} // namespace

bool BootstrapMode::isConfiguratorMode(const RegistryStore &registry)
{
    const std::optional<quint32> complete =
        registry.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete);
    if (!complete || *complete == 0)
        return true;
    for (const QString &progress : registry_names::kProgressValues) {
        if (registry.exists(registry_names::kBootstrapKey, progress))
            return true;
    }
    return false;
}

bool BootstrapMode::decideMode(RegistryStore &registry, const PreviousRunCheck &previousRun)
{
    if (!isConfiguratorMode(registry))
        return false;
    return !overruledByPreviousRun(registry, previousRun);
}

bool BootstrapMode::decideModeLogged(RegistryStore &registry, const PreviousRunCheck &previousRun)
{
    const std::optional<quint32> complete =
        registry.readDWord(registry_names::kBootstrapKey, registry_names::kConfigComplete);
    HostLog::write(QStringLiteral("[Quorvel][Bootstrap] has_complete=%1 complete=%2\n")
                       .arg(complete ? 1 : 0)
                       .arg(complete.value_or(0)));
    bool configurator = true;
    if (complete && *complete != 0) {
        configurator = false;
        for (const QString &progress : registry_names::kProgressValues) {
            if (registry.exists(registry_names::kBootstrapKey, progress)) {
                HostLog::write(QStringLiteral("[Quorvel][Bootstrap] progress value present: %1\n").arg(progress));
                configurator = true;
                break;
            }
        }
        if (!configurator)
            HostLog::write(QStringLiteral("[Quorvel][Bootstrap] no progress values; configurator not needed\n"));
    }
    if (configurator && overruledByPreviousRun(registry, previousRun))
        configurator = false;
    HostLog::write(configurator ? QStringLiteral("[Quorvel][Bootstrap] configurator mode enabled\n")
                                : QStringLiteral("[Quorvel][Bootstrap] normal mode enabled\n"));
    return configurator;
}

void BootstrapMode::writeModeFile(bool configurator)
{
    // A scratch file read back by this process moments later: not worth a sync to disk on the way to the first
    // frame. A torn file reads as an unknown word, and the application then goes by its arguments.
    QFile file;
    if (!engine::UserTempFolder::open(file, kModeFileName, QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    file.write(configurator ? QByteArrayLiteral("configurator") : QByteArrayLiteral("normal"));
}

QStringList BootstrapMode::applicationArguments(const QStringList &processArguments, bool configurator)
{
    QStringList arguments = processArguments.mid(1);
    arguments.append(configurator ? kConfiguratorFlag : kNormalFlag);
    return arguments;
}

} // namespace quorvel::host
