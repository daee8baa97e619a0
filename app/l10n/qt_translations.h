#pragma once

#include <QString>

namespace quorvel::app {

// Qt's own texts (the file and folder pickers, the colour dialog, the standard buttons) in the interface language,
// from the translations the system keeps for Qt. One language at a time; English and a language the system has no
// translation for leave Qt's built-in English. Use from the UI thread only, with an application object.
class QtTranslations {
public:
    // Switches Qt's texts to the language of a locale name ("pl", "de_AT"). False when the system has no
    // translation for it (Qt speaks English then).
    static bool load(const QString &localeName);

    // The folder the translations are read from: Qt's translations folder.
    static QString folder();
};

} // namespace quorvel::app
