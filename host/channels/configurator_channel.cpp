#include "host/channels/configurator_channel.h"

#include "engine/channels/channel_names.h"
#include "engine/channels/method_channel.h"
#include "engine/channels/platform_exception.h"
#include "host/channels/answer_map.h"
#include "host/channels/app_restart.h"
#include "host/channels/logo_copy.h"
#include "host/os/file_dialogs.h"
#include "host/os/registry_store.h"
#include "host/registry_names.h"
#include "host/window/popover_geometry.h"
#include "host/window/popover_window.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <qcoro/qcorofuture.h>

namespace quorvel::host {

namespace {

using Value = RegistryStore::Value;

quint32 dword(int value)
{
    return static_cast<quint32>(value);
}

} // namespace

QString ConfiguratorChannel::defaultLogoFolder()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return data.isEmpty() ? QString() : data + QStringLiteral("/Quorvel");
}

const QStringList &ConfiguratorChannel::logoNameFilters()
{
    static const QStringList filters{
        QStringLiteral("Image Files (*.png *.jpg *.jpeg *.bmp *.gif *.webp *.svg)"),
        QStringLiteral("All Files (*)"),
    };
    return filters;
}

ConfiguratorChannel::ConfiguratorChannel(engine::BinaryMessenger &messenger, PopoverWindow &window,
                                         RegistryStore &registry, FileDialogs &dialogs, ProcessLauncher &processes,
                                         QString logoFolder)
    : m_window(window), m_registry(registry), m_dialogs(dialogs), m_processes(processes),
      m_logoFolder(std::move(logoFolder)),
      m_channel(std::make_unique<engine::MethodChannel>(engine::channel_names::kConfigurator, messenger))
{
    m_channel->setMethodCallHandler([this](engine::MethodCall call) { return answer(call); });
}

ConfiguratorChannel::~ConfiguratorChannel()
{
    m_channel->setMethodCallHandler(nullptr);
}

QCoro::Task<QVariant> ConfiguratorChannel::answer(const engine::MethodCall &call)
{
    if (call.method == engine::channel_names::kPickDirectory)
        return pickDirectory(m_dialogs.pickFolder(&m_window));
    if (call.method == engine::channel_names::kPickLogo)
        return pickLogo(m_dialogs.pickFile(&m_window, logoNameFilters()), m_logoFolder);
    const QString &screenRecording = AnswerMap::progress().screenRecording;
    if (call.method == engine::channel_names::kCheckScreenRecording) {
        const auto granted = m_registry.readDWord(registry_names::kBootstrapKey, screenRecording);
        return engine::MethodChannel::answered(granted.has_value() && *granted != 0);
    }
    if (call.method == engine::channel_names::kRequestScreenRecording) {
        m_registry.write(registry_names::kBootstrapKey, screenRecording, Value::dword(1));
        return engine::MethodChannel::answered(true);
    }
    if (call.method == engine::channel_names::kSaveProgress) {
        saveProgress(call.arguments);
        return engine::MethodChannel::answered(QVariant());
    }
    if (call.method == engine::channel_names::kLoadProgress)
        return engine::MethodChannel::answered(loadProgress());
    if (call.method == engine::channel_names::kCompleteSetup) {
        completeSetup(call.arguments);
        return engine::MethodChannel::answered(QVariant());
    }
    if (call.method == engine::channel_names::kRestartApp) {
        AppRestart::restart(m_window, m_processes);
        return engine::MethodChannel::answered(QVariant());
    }
    throw engine::MethodNotImplementedException();
}

void ConfiguratorChannel::saveProgress(const QVariant &arguments)
{
    if (arguments.typeId() != QMetaType::QVariantMap)
        return;
    AnswerMap::store(m_registry, arguments.toMap(), AnswerMap::progress());
}

QVariant ConfiguratorChannel::loadProgress() const
{
    if (!AnswerMap::anyExists(m_registry, AnswerMap::progress()))
        return QVariant();
    return AnswerMap::read(m_registry, AnswerMap::progress());
}

void ConfiguratorChannel::completeSetup(const QVariant &arguments)
{
    if (arguments.typeId() == QMetaType::QVariantMap)
        AnswerMap::store(m_registry, arguments.toMap(), AnswerMap::bootstrap());
    m_registry.write(registry_names::kBootstrapKey, registry_names::kConfigComplete, Value::dword(1));
    AnswerMap::remove(m_registry, AnswerMap::progress());

    // The panel's first place in normal mode, in physical pixels: the normal panel at this DPI in the top-right
    // corner of this monitor's work area, where the tray's Top Right puts it. A rectangle of any other width would
    // keep its left edge when the panel takes its table size at the next start, and stand away from the corner.
    const unsigned dpi = m_window.windowDpi();
    const QRect first = PopoverGeometry::defaultRect(
        m_window.workArea(), PopoverGeometry::applySizeTable(dpi, PopoverGeometry::Mode::Normal), dpi);
    m_registry.writeAll(registry_names::kHostKey,
                        {{registry_names::kWindowLeft, Value::dword(dword(first.x()))},
                         {registry_names::kWindowTop, Value::dword(dword(first.y()))},
                         {registry_names::kWindowRight, Value::dword(dword(first.x() + first.width()))},
                         {registry_names::kWindowBottom, Value::dword(dword(first.y() + first.height()))},
                         {registry_names::kWindowDpi, Value::dword(dpi)}});
}

QCoro::Task<QVariant> ConfiguratorChannel::pickDirectory(QCoro::Task<std::optional<QString>> dialog)
{
    const std::optional<QString> folder = co_await std::move(dialog);
    co_return folder ? QVariant(*folder) : QVariant();
}

QCoro::Task<QVariant> ConfiguratorChannel::pickLogo(QCoro::Task<std::optional<QString>> dialog, QString logoFolder)
{
    const std::optional<QString> picked = co_await std::move(dialog);
    if (!picked)
        co_return QVariant();
    const LogoCopy::Result copied = co_await LogoCopy::start(*picked, logoFolder);
    if (copied.refusal == LogoCopy::Refusal::none)
        co_return QVariant(copied.path);
    namespace names = engine::channel_names;
    const QString reason = LogoCopy::nameOf(copied.refusal);
    QVariantMap details;
    details.insert(names::kLogoRefusalReason, reason);
    details.insert(names::kLogoRefusalFileName, QFileInfo(*picked).fileName());
    throw engine::PlatformException(names::kLogoRefusedError,
                                    QStringLiteral("%1 is not taken as the logo: %2").arg(*picked, reason), details);
}

} // namespace quorvel::host
