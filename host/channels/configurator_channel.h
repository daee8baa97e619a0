#pragma once

#include "engine/channels/method_call.h"

#include <QString>
#include <QVariant>

#include <qcoro/qcorotask.h>

#include <memory>

namespace quorvel::engine {
class BinaryMessenger;
class MethodChannel;
} // namespace quorvel::engine

namespace quorvel::host {

class FileDialogs;
class PopoverWindow;
class ProcessLauncher;
class RegistryStore;

// "com.quorvel/configurator", served in configurator mode only: the folder and logo pickers, the
// configurator's progress across its restarts, its final answers (completeSetup) and the restart
// into normal mode. The logo picker answers the path of its copy (LogoCopy), or the error kLogoRefusedError with why
// for a file that is no picture within the bounds; no other method answers with an error, except a restart that
// cannot start the program.
class ConfiguratorChannel {
public:
    // The logo copies' folder: "Quorvel" in the user's data folder.
    static QString defaultLogoFolder();
    // The logo dialog's filters: the picture formats first (a logo is an image), then every file.
    static const QStringList &logoNameFilters();

    ConfiguratorChannel(engine::BinaryMessenger &messenger, PopoverWindow &window, RegistryStore &registry,
                        FileDialogs &dialogs, ProcessLauncher &processes, QString logoFolder = defaultLogoFolder());
    ~ConfiguratorChannel();

private:
    QCoro::Task<QVariant> answer(const engine::MethodCall &call);
    void saveProgress(const QVariant &arguments);
    QVariant loadProgress() const;
    void completeSetup(const QVariant &arguments);
    static QCoro::Task<QVariant> pickDirectory(QCoro::Task<std::optional<QString>> dialog);
    static QCoro::Task<QVariant> pickLogo(QCoro::Task<std::optional<QString>> dialog, QString logoFolder);

    PopoverWindow &m_window;
    RegistryStore &m_registry;
    FileDialogs &m_dialogs;
    ProcessLauncher &m_processes;
    QString m_logoFolder;
    std::unique_ptr<engine::MethodChannel> m_channel;
};

} // namespace quorvel::host
