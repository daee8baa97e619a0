#pragma once

#include <QString>

namespace quorvel::app {
class SettingsStore;
}

// How the settings page writes the settings it changes at once, as they are changed.
namespace quorvel::app::stored_setting {

// An on/off setting as the database keeps it: "true" or "false".
extern const QString kOn;
extern const QString kOff;

inline const QString &switchText(bool on)
{
    return on ? kOn : kOff;
}

// Stores the value in the background; writes asked one after another land in that order. A failing write leaves the
// page as it is and is only logged, naming `what`.
void store(SettingsStore &settings, const QString &key, const QString &value, const char *what);
// The same for a switch.
inline void storeSwitch(SettingsStore &settings, const QString &key, bool on, const char *what)
{
    store(settings, key, switchText(on), what);
}

} // namespace quorvel::app::stored_setting
