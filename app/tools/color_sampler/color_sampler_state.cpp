#include "app/tools/color_sampler/color_sampler_state.h"

#include "app/data/db/preference_keys.h"
#include "app/tools/color_sampler/color_sampler_rules.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {

namespace rules = color_sampler_rules;

ColorSamplerState::ColorSamplerState(engine::Preferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences), m_current(rules::kDefaultColor)
{
}

void ColorSamplerState::loadHistory()
{
    const QStringList stored =
        m_preferences.getStringList(preference_keys::kColorSamplerHistory).value_or(QStringList());
    m_copyWithoutHash = m_preferences.getBool(preference_keys::kColorSamplerCopyWithoutHash).value_or(false);
    m_history = rules::historyFromStored(stored);
    m_current = m_history.isEmpty() ? rules::kDefaultColor : m_history.first();
    emit changed();
}

QString ColorSamplerState::hexValue() const
{
    return rules::hexText(m_current);
}

QString ColorSamplerState::hexValueForCopy(QRgb color) const
{
    return rules::hexTextForCopy(color, m_copyWithoutHash);
}

void ColorSamplerState::setColor(QRgb color, bool addToHistory)
{
    m_current = color;
    if (addToHistory) {
        m_history = rules::historyWithPick(m_history, color);
        // A failed write is not reported: the history shown stays, and the next pick writes it whole again.
        m_preferences.setStringList(preference_keys::kColorSamplerHistory, rules::storedHistory(m_history));
    }
    emit changed();
}

void ColorSamplerState::setCopyWithoutHash(bool on)
{
    m_copyWithoutHash = on;
    emit changed();
    m_preferences.setBool(preference_keys::kColorSamplerCopyWithoutHash, on);
}

} // namespace quorvel::app
