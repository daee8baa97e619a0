#include "app/data/db/date_format_preferences.h"

#include "app/data/db/preference_keys.h"
#include "engine/prefs/preferences.h"

#include <QLocale>

#include <stdexcept>

namespace quorvel::app {

DateFormatPreferences::DateFormatPreferences(engine::Preferences *preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{
}

DateFormatPreferences &DateFormatPreferences::instance()
{
    static DateFormatPreferences application;
    return application;
}

QCoro::Task<> DateFormatPreferences::initialize()
{
    if (m_initialized)
        co_return;
    m_option = optionFromId(preferences().getString(preference_keys::kPreferredDateFormat));
    m_initialized = true;
}

QCoro::Task<> DateFormatPreferences::setFormat(DateFormatOption option)
{
    if (option == m_option)
        co_return;
    m_option = option;
    emit changed();
    engine::Preferences &store = preferences();
    store.setString(preference_keys::kPreferredDateFormat, optionId(option));
    if (!co_await store.flush())
        throw std::runtime_error("Cannot store the preferred date format in the preference file");
}

QString DateFormatPreferences::format(const QDateTime &dateTime, DatePatternStyle style) const
{
    // The C locale: patterns hold digits only, and must not pick up the system's own digits.
    return QLocale::c().toString(dateTime, patternFor(style, m_option));
}

DateFormatOption DateFormatPreferences::optionFromId(const std::optional<QString> &id)
{
    if (id) {
        for (const DateFormatOption option : kDateFormatOptions) {
            if (optionId(option) == *id)
                return option;
        }
    }
    return DateFormatOption::dmyDots;
}

void DateFormatPreferences::resetForTests()
{
    m_option = DateFormatOption::dmyDots;
    m_initialized = false;
}

QString DateFormatPreferences::patternFor(DatePatternStyle style, DateFormatOption option)
{
    const bool shortYear = style == DatePatternStyle::shortDate || style == DatePatternStyle::shortDateTime;
    QString text = shortYear ? shortPattern(option) : pattern(option);
    if (style == DatePatternStyle::dateTime || style == DatePatternStyle::shortDateTime)
        text += QStringLiteral(" HH:mm");
    return text;
}

engine::Preferences &DateFormatPreferences::preferences() const
{
    return m_preferences ? *m_preferences : engine::Preferences::instance();
}

} // namespace quorvel::app
