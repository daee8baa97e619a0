#include "app/settings/order_folder_format/order_folder_format_settings_state.h"

#include <QPointer>

namespace quorvel::app {

OrderFolderFormatSettingsState::OrderFolderFormatSettingsState(QObject *parent) : QObject(parent) {}

QCoro::Task<> OrderFolderFormatSettingsState::load(SettingsStore &settings)
{
    QPointer<OrderFolderFormatSettingsState> self(this);
    const OrderFolderFormat format = co_await OrderFolderFormat::load(settings);
    if (!self)
        co_return;
    m_format = format;
    m_loading = false;
    emit changed();
}

OrderFolderFormat OrderFolderFormatSettingsState::format() const
{
    return m_format.value_or(OrderFolderFormat::defaultFormat());
}

void OrderFolderFormatSettingsState::updateSlot(int slot, std::optional<OrderFolderSegment> segment)
{
    const OrderFolderFormat current = format();
    QList<OrderFolderSegment> segments = current.segments();
    if (!segment || slot < 0 || slot >= segments.size() || segments.at(slot) == *segment)
        return;
    segments[slot] = *segment;
    m_format = OrderFolderFormat(segments, current.separators());
    emit changed();
}

void OrderFolderFormatSettingsState::updateSeparator(int index, std::optional<OrderFolderSeparator> separator)
{
    const OrderFolderFormat current = format();
    QList<OrderFolderSeparator> separators = current.separators();
    if (!separator || index < 0 || index >= separators.size() || separators.at(index) == *separator)
        return;
    separators[index] = *separator;
    m_format = OrderFolderFormat(current.segments(), separators);
    emit changed();
}

void OrderFolderFormatSettingsState::setSaving(bool saving)
{
    if (m_saving == saving)
        return;
    m_saving = saving;
    emit changed();
}

void OrderFolderFormatSettingsState::setMigrating(bool migrating)
{
    if (m_migrating == migrating)
        return;
    m_migrating = migrating;
    if (!migrating)
        m_progress.reset();
    emit changed();
}

void OrderFolderFormatSettingsState::setProgress(int done, int total)
{
    m_progress = std::make_pair(done, total);
    emit changed();
}

} // namespace quorvel::app
