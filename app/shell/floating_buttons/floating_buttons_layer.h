#pragma once

#include "app/ui/theme/app_icons.h"

#include <QList>
#include <QWidget>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class BottomSheetNotifier;
class ButtonStateNotifier;
class DragButton;
class DragButtonsVisibilityNotifier;

// The window-level layer of floating buttons. It fills the window but takes only the presses that land on one of
// its buttons; everything else reaches the screens beneath. It is empty (hidden) while
// DragButtonsVisibilityNotifier says the buttons are hidden.
class FloatingButtonsLayer : public QWidget {
    Q_OBJECT
public:
    struct Entry {
        int id;
        AppIcon icon;
    };

    FloatingButtonsLayer(ButtonStateNotifier &buttonState, DragButtonsVisibilityNotifier &visibility,
                         BottomSheetNotifier &bottomSheet, engine::Preferences &preferences, QWidget *parent = nullptr);
    ~FloatingButtonsLayer() override;

    // The buttons in their order; the text cleaner (id 6) only in the Polish interface.
    static QList<Entry> entries(bool polish);
    // True when the interface language is Polish ("pl", after the mapping of legacy codes).
    static bool isPolishInterface();

    // Builds the buttons again for the current interface language.
    void rebuild();
    QList<DragButton *> buttons() const { return m_buttons; }
    DragButton *button(int id) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void updateInputArea();
    // The buttons' default places keep clear of the controls that keep their own presses in the window (the timer
    // bar, the options button: WindowDragExclusionRegistry), other than the buttons themselves.
    void updateKeepClear();
    void scheduleKeepClear();

    ButtonStateNotifier &m_buttonState;
    DragButtonsVisibilityNotifier &m_visibility;
    BottomSheetNotifier &m_bottomSheet;
    engine::Preferences &m_preferences;
    QList<DragButton *> m_buttons;
    bool m_polish = false;
    bool m_built = false;
    int m_registryListener = -1;
    bool m_keepClearScheduled = false;
};

} // namespace quorvel::app
