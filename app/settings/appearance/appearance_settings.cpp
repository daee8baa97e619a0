#include "app/settings/appearance/appearance_settings.h"

#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/db/settings_keys.h"
#include "app/settings/stored_setting.h"
#include "app/shell/root_notifier.h"
#include "app/ui/theme/app_colors.h"
#include "app/ui/theme/theme_notifier.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QPointer>

namespace quorvel::app {

const QList<std::pair<QString, QString>> &AppearanceSettings::languages()
{
    static const QList<std::pair<QString, QString>> kLanguages{
        {QStringLiteral("pl"), QStringLiteral("Polski")},   {QStringLiteral("en"), QStringLiteral("English")},
        {QStringLiteral("es"), QStringLiteral("Español")},  {QStringLiteral("de"), QStringLiteral("Deutsch")},
        {QStringLiteral("fr"), QStringLiteral("Français")},
    };
    return kLanguages;
}

QString AppearanceSettings::dateFormatLabel(DateFormatOption option)
{
    switch (option) {
    case DateFormatOption::dmyDots:
        return QStringLiteral("DD.MM.YYYY");
    case DateFormatOption::dmySlashes:
        return QStringLiteral("DD/MM/YYYY");
    case DateFormatOption::mdySlashes:
        return QStringLiteral("MM/DD/YYYY");
    case DateFormatOption::ymdDashes:
        return QStringLiteral("YYYY-MM-DD");
    }
    return QString();
}

AppearanceSettings::AppearanceSettings(Services services, QObject *parent)
    : QObject(parent), m_database(services.database), m_dateFormats(services.dateFormats),
      m_preferences(services.preferences), m_theme(services.theme), m_root(services.root)
{
    if (m_theme)
        connect(m_theme, &ThemeNotifier::changed, this, &AppearanceSettings::changed);
}

void AppearanceSettings::followDateFormat()
{
    m_shownDateFormat = m_dateFormats.option();
    connect(&m_dateFormats, &DateFormatPreferences::changed, this, [this] {
        m_shownDateFormat = m_dateFormats.option();
        emit changed();
    });
}

void AppearanceSettings::loadSelectedLanguage()
{
    m_languageCode = m_preferences.getString(preference_keys::kSelectedLanguage).value_or(QStringLiteral("en"));
    emit changed();
}

QCoro::Task<> AppearanceSettings::setLanguage(QString code)
{
    QPointer<AppearanceSettings> self(this);
    m_languageCode = code;
    emit changed();
    engine::Preferences &preferences = m_preferences;
    RootNotifier *root = m_root;
    preferences.setString(preference_keys::kSelectedLanguage, code);
    co_await preferences.flush();
    if (self && root)
        root->requestLocale(code);
}

QCoro::Task<> AppearanceSettings::setDateFormat(DateFormatOption option)
{
    m_shownDateFormat = option;
    emit changed();
    co_await m_dateFormats.setFormat(option);
}

QCoro::Task<> AppearanceSettings::loadBadgeSettings()
{
    QPointer<AppearanceSettings> self(this);
    SettingsStore &settings = m_database.settings();
    bool show = false;
    try {
        show = co_await settings.getSettingSafe(settings_keys::kShowBadges) == stored_setting::kOn;
    } catch (const std::exception &error) {
        qWarning() << "[OptionsScreen] Could not read the goal indicators:" << error.what();
    }
    if (!self)
        co_return;
    m_showBadges = show;
    emit changed();
}

void AppearanceSettings::setShowBadges(bool show)
{
    m_showBadges = show;
    emit changed();
    stored_setting::storeSwitch(m_database.settings(), settings_keys::kShowBadges, show, "the goal indicators");
}

QColor AppearanceSettings::primaryColor() const
{
    return m_theme ? m_theme->primaryColor() : AppColors::primary();
}

void AppearanceSettings::setPrimaryColor(const QColor &color)
{
    if (!m_theme)
        return;
    m_theme->setPrimaryColor(color);
    emit changed();
}

} // namespace quorvel::app
