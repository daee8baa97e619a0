#include "app/shell/floating_buttons/button_state_notifier.h"

#include "app/l10n/s.h"
#include "engine/prefs/preferences.h"

namespace quorvel::app {

ButtonStateNotifier::ButtonStateNotifier(engine::Preferences &preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{
    for (int id = 0; id < kButtonCount; ++id) {
        m_visible[id] = defaultVisibility(id);
        m_manageable[id] = id != 0;
        m_excluded[id] = false;
    }
    loadButtonVisibility();
}

ButtonStateNotifier::ButtonStateNotifier() : ButtonStateNotifier(engine::Preferences::instance()) {}

QString ButtonStateNotifier::visibilityKey(int id)
{
    return QStringLiteral("button_visibility_%1").arg(id);
}

void ButtonStateNotifier::loadButtonVisibility()
{
    bool firstStart = false;
    for (int id = 0; id < kButtonCount; ++id) {
        const std::optional<bool> stored = m_preferences.getBool(visibilityKey(id));
        m_visible[id] = stored.value_or(defaultVisibility(id));
        if (id == 0 && !stored)
            firstStart = true;
    }
    if (firstStart)
        saveButtonVisibility();
    emit changed();
}

bool ButtonStateNotifier::saveButtonVisibility()
{
    QList<std::pair<QString, bool>> values;
    for (int id = 0; id < kButtonCount; ++id)
        values.append({visibilityKey(id), m_visible[id]});
    return m_preferences.setBools(values);
}

void ButtonStateNotifier::setButtonManageable(int id)
{
    if (!isValid(id))
        return;
    m_manageable[id] = true;
    emit changed();
}

void ButtonStateNotifier::setButtonExcluded(int id, bool excluded)
{
    if (!isValid(id))
        return;
    m_excluded[id] = excluded;
    emit changed();
}

void ButtonStateNotifier::toggleButtonVisibility(int id, bool visible)
{
    if (!isValid(id) || !m_manageable[id])
        return;
    m_visible[id] = visible;
    saveButtonVisibility();
    emit changed();
}

bool ButtonStateNotifier::isButtonVisible(int id) const
{
    return isValid(id) && m_visible[id];
}

bool ButtonStateNotifier::isButtonManageable(int id) const
{
    return isValid(id) && m_manageable[id];
}

bool ButtonStateNotifier::isButtonExcluded(int id) const
{
    return isValid(id) && m_excluded[id];
}

QString ButtonStateNotifier::getTranslatedDescription(const QWidget *context, int id)
{
    const S s = S::of(context);
    switch (id) {
    case 0:
        return s.drag_buttonadd_order();
    case 2:
        return s.drag_buttonlist_orders();
    case 5:
        return s.drag_buttonclient_profile();
    case 6:
        return s.drag_buttontext_cleaner();
    case 7:
        return s.drag_buttondpi_calculator();
    case 8:
        return s.drag_buttonpopular_formats();
    case 9:
        return s.drag_buttondashboard();
    case 10:
        return s.color_sampler_tool_title();
    default:
        return s.drag_button_unknown();
    }
}

} // namespace quorvel::app
