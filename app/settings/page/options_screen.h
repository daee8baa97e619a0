#pragma once

#include "app/settings/page/options_screen_state.h"

#include <QWidget>

#include <array>
#include <memory>

class QLabel;

namespace quorvel::engine {
class BinaryMessenger;
} // namespace quorvel::engine

namespace quorvel::app {

class AppearanceSection;
class AdvancedStatsRows;
class BasicsSection;
class DatabaseSection;
class DragButtonsVisibilityNotifier;
class IntegrationsSection;
class DatabaseHelper;
class FoldersSection;
class SectionTile;
class RootNotifier;
class SettingsPagePlatform;
class ThemeNotifier;

// Page 4 of the bottom sheet: every setting on one scrolling page over a dark ground. A header (three clicks on it,
// at any pace, open the hidden game menu), the five collapsible sections in their order (Basics, Appearance &
// language, Folders & archive, Database, Integrations), all collapsed at first, and the version badge. The cards
// slide in from the right one after the other the first time the page shows. Built anew at every opening.
class OptionsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kEntryOffset = 40;
    static constexpr int kEntryStaggerMs = 60;

    struct Services {
        DatabaseHelper &database;
        // Null: the host's folder channel, with notices over this page's window.
        std::shared_ptr<SettingsPagePlatform> folders;
        // Null: the program's version number as the application knows it.
        std::function<QString()> applicationVersion;
        // The primary colour and the application's root; none in a page shown alone.
        ThemeNotifier *theme = nullptr;
        RootNotifier *root = nullptr;
        // Tells the usage sampler that its preferences changed; unset: nobody is told.
        std::function<void()> reloadUsageSampler;
        // The host's channels and the Bridge search; none: the program's.
        engine::BinaryMessenger *messenger = nullptr;
        std::function<std::optional<QString>()> locateBridge;
        // The floating buttons, which the game menu hides while it is open; none in a page shown alone.
        DragButtonsVisibilityNotifier *floatingButtons = nullptr;
    };

    explicit OptionsScreen(Services services, QWidget *parent = nullptr);
    ~OptionsScreen() override;

    OptionsScreenState &state() const { return *m_state; }
    SectionTile *section(OptionsScreenState::Section section) const { return m_sections[std::size_t(section)]; }
    QWidget *header() const { return m_header; }
    BasicsSection *basics() const { return m_basics; }
    FoldersSection *folders() const { return m_folders; }
    AppearanceSection *appearance() const { return m_appearance; }
    DatabaseSection *databaseSection() const { return m_database; }
    IntegrationsSection *integrationsSection() const { return m_integrations; }
    QString versionBadgeText() const;

signals:
    // The third click on the header: the game menu opens over the page.
    void gameMenuRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildUi();
    void refresh();
    void tapHeader();
    void openGameSelectionScreen();

    OptionsScreenState *m_state;
    QWidget *m_header = nullptr;
    std::array<SectionTile *, OptionsScreenState::kSectionCount> m_sections{};
    BasicsSection *m_basics = nullptr;
    FoldersSection *m_folders = nullptr;
    AppearanceSection *m_appearance = nullptr;
    DatabaseSection *m_database = nullptr;
    IntegrationsSection *m_integrations = nullptr;
    std::function<void()> m_reloadUsageSampler;
    engine::BinaryMessenger *m_messenger = nullptr;
    DragButtonsVisibilityNotifier *m_floatingButtons = nullptr;
    QLabel *m_badge = nullptr;
    QList<QWidget *> m_cards;
    bool m_entered = false;
};

} // namespace quorvel::app
