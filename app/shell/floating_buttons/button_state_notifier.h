#pragma once

#include <QObject>
#include <QString>

#include <array>

class QWidget;

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// Which floating buttons (ids 0 to 10, the index of the page each opens) are shown, which of them the user may show
// or hide, and which the "Manage Buttons" dialog leaves out. The shown flags live in the preferences
// (button_visibility_<id>); by default only the new-order button (id 0) is shown.
class ButtonStateNotifier : public QObject {
    Q_OBJECT
public:
    static constexpr int kButtonCount = 11;

    // Reads the shown flags; on a first start (no flag stored for id 0) writes all eleven.
    explicit ButtonStateNotifier(engine::Preferences &preferences, QObject *parent = nullptr);
    // On the application's preferences.
    ButtonStateNotifier();

    static QString visibilityKey(int id);

    void setButtonManageable(int id);
    void setButtonExcluded(int id, bool excluded);
    // Shows or hides a manageable button and stores the flags; a button that is not manageable stays as it is.
    void toggleButtonVisibility(int id, bool visible);

    bool isButtonVisible(int id) const;
    bool isButtonManageable(int id) const;
    bool isButtonExcluded(int id) const;

    // The button's label in the interface language.
    static QString getTranslatedDescription(const QWidget *context, int id);

signals:
    void changed();

private:
    static bool isValid(int id) { return id >= 0 && id < kButtonCount; }
    static bool defaultVisibility(int id) { return id == 0; }
    void loadButtonVisibility();
    bool saveButtonVisibility();

    engine::Preferences &m_preferences;
    std::array<bool, kButtonCount> m_visible{};
    std::array<bool, kButtonCount> m_manageable{};
    std::array<bool, kButtonCount> m_excluded{};
};

} // namespace quorvel::app
