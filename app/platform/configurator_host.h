#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class BinaryMessenger;
}

namespace quorvel::app {

// What the first-run configurator asks of the host: its progress across restarts, the folder and logo pickers, the
// final answers and the restart into normal mode (all on "com.quorvel/configurator"), and the window drag. Every call
// throws what the channel throws: engine::PlatformException for a host error, engine::MissingPluginException when no
// host serves the channel, std::invalid_argument for an answer of the wrong type.
class ConfiguratorHost {
public:
    explicit ConfiguratorHost(engine::BinaryMessenger &messenger);

    // The saved progress map, or nothing when the host keeps none.
    QCoro::Task<std::optional<QVariantMap>> loadProgress();
    QCoro::Task<> saveProgress(QVariantMap progress);
    // The picked path, or nothing when the user cancelled.
    QCoro::Task<std::optional<QString>> pickDirectory();
    // The path of the copy the host made of the picked logo, or nothing when the user cancelled.
    QCoro::Task<std::optional<QString>> pickLogo();
    QCoro::Task<> completeSetup(QVariantMap answers);
    QCoro::Task<> restartApp();
    QCoro::Task<> startDrag();

private:
    QCoro::Task<std::optional<QString>> pick(QString method);

    engine::BinaryMessenger &m_messenger;
};

} // namespace quorvel::app
