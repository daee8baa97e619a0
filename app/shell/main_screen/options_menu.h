#pragma once

#include <QWidget>

namespace quorvel::app {

// The main screen's options menu: a dark rounded panel of entries, each an icon in the primary colour
// and a white label. It reports the chosen entry and the pointer entering and leaving it.
class OptionsMenu : public QWidget {
    Q_OBJECT
public:
    enum class MainMenuAction { Options, ManageButtons, AdvancedStats };
    static constexpr int kWidth = 220;

    explicit OptionsMenu(QWidget *parent = nullptr);
    // Builds the entries again: the application-usage entry only when enabled.
    void rebuild(bool advancedStatsEnabled);
    bool hasAdvancedStatsEntry() const { return m_advancedStats; }

signals:
    void selected(quorvel::app::OptionsMenu::MainMenuAction action);
    void hovered(bool inside);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_advancedStats = false;
};

} // namespace quorvel::app
