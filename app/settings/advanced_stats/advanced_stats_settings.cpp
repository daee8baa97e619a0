#include "app/settings/advanced_stats/advanced_stats_settings.h"

#include "app/data/db/preference_keys.h"
#include "app/time/advanced_stats_mode.h"
#include "app/time/advanced_stats_service.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

namespace keys = preference_keys;

std::function<void()> AdvancedStatsSettings::reloadOf(AdvancedStatsService &sampler)
{
    return [sampler = QPointer<AdvancedStatsService>(&sampler)] {
        if (sampler)
            sampler->reloadSettings();
    };
}

AdvancedStatsSettings::AdvancedStatsSettings(Services services, QObject *parent)
    : QObject(parent), m_preferences(services.preferences), m_reloadSampler(std::move(services.reloadSampler))
{
}

void AdvancedStatsSettings::load()
{
    m_enabled = m_preferences.getBool(keys::kAdvancedStatsEnabled).value_or(false);
    m_allTime = advancedStatsModeFromText(m_preferences.getString(keys::kAdvancedStatsMode).value_or(QString())) ==
                AdvancedStatsMode::AllTime;
    m_trackedApps = m_preferences.getStringList(keys::kAdvancedStatsTrackedApps).value_or(QStringList());
    emit changed();
}

void AdvancedStatsSettings::setEnabled(bool enabled)
{
    m_enabled = enabled;
    emit changed();
    save();
}

void AdvancedStatsSettings::setLogsAllTime(bool allTime)
{
    m_allTime = allTime;
    emit changed();
    save();
}

void AdvancedStatsSettings::setTrackedApps(const QStringList &entries)
{
    m_trackedApps = entries;
    emit changed();
    save();
}

bool AdvancedStatsSettings::save()
{
    const bool written = m_preferences.setBool(keys::kAdvancedStatsEnabled, m_enabled) &&
                         m_preferences.setString(keys::kAdvancedStatsMode,
                                                 m_allTime ? kAdvancedStatsAllTime : kAdvancedStatsOrdersOnly) &&
                         m_preferences.setStringList(keys::kAdvancedStatsTrackedApps, m_trackedApps);
    if (!written) {
        qWarning() << "[AdvancedStatsSettings] The advanced statistics settings were not all written";
        return false;
    }
    if (m_reloadSampler)
        m_reloadSampler();
    return true;
}

} // namespace quorvel::app
