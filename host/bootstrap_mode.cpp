#include "host/bootstrap_mode.h"

#include "engine/platform/user_temp_folder.h"
#include "host/host_log.h"
#include "host/os/registry_store.h"
#include "host/registry_names.h"

#include <QFile>

namespace quorvel::host {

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

bool BootstrapMode::isConfiguratorModeLogged(const RegistryStore &registry)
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
