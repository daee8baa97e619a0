#pragma once

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/l10n/s.h"
#include "app/settings/page/options_screen_state.h"
#include "app/shell/root_notifier.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"
#include "tests/support/order_folder_world.h"
#include "tests/support/scripted_settings_platform.h"

#include <QDir>
#include <QObject>

#include <memory>
#include <optional>

namespace quorvel::tests {

// What the tests of the settings page's state and its sections' parts share: a fresh register with an orders root
// for every test, a scripted platform that records the notices, the page's state built over both, and the rows the
// tests look at.
class OptionsStateFixture : public QObject {
protected:
    int m_counter = 0;
    std::unique_ptr<OrderFolderWorld> m_world;
    std::shared_ptr<SettingsScript> m_script;
    app::DateFormatPreferences m_dateFormats;
    app::RootNotifier m_root;
    app::ThemeNotifier m_theme;

    // A new register and script, in English; every test starts with it.
    void freshWorld()
    {
        app::S::load(QStringLiteral("en"));
        m_world = std::make_unique<OrderFolderWorld>(QDir::tempPath() + QStringLiteral("/options%1").arg(++m_counter));
        m_script = std::make_shared<SettingsScript>();
    }
    std::unique_ptr<app::OptionsScreenState> makeState(const QString &version = QStringLiteral("2.4.1"))
    {
        return std::make_unique<app::OptionsScreenState>(app::OptionsScreenState::Services{
            app::DatabaseHelper::instance(), m_dateFormats, std::make_shared<ScriptedSettingsPlatform>(m_script),
            [version] { return version; }, engine::Preferences::instance(), &m_theme, &m_root});
    }
    QStringList userRows() const
    {
        return m_world->file().rows(QStringLiteral(
            "SELECT company_name || '|' || IFNULL(logo_path, '') || '|' || monthly_revenue_goal FROM user"));
    }
    std::optional<QString> setting(const QString &key) const
    {
        const QStringList rows = m_world->file().rows(
            QStringLiteral("SELECT value FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        return rows.isEmpty() ? std::nullopt : std::optional(rows.first());
    }
    void store(const QString &key, const std::optional<QString> &value) const
    {
        m_world->file().exec(QStringLiteral("DELETE FROM settings WHERE key = %1").arg(OrderFolderWorld::quoted(key)));
        if (value)
            m_world->file().exec(QStringLiteral("INSERT INTO settings (key, value) VALUES (%1, %2)")
                                     .arg(OrderFolderWorld::quoted(key), OrderFolderWorld::quoted(*value)));
        app::DatabaseHelper::instance().settings().clearCache();
    }
    QStringList noticeTexts() const
    {
        QStringList texts;
        for (const SettingsScript::Notice &notice : m_script->notices)
            texts << notice.title + QLatin1Char('|') + notice.message;
        return texts;
    }
};

} // namespace quorvel::tests
