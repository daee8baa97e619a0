#include "app/ui/theme/theme_notifier.h"

#include "app/data/db/preference_keys.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QMetaObject>

namespace quorvel::app {

namespace {
constexpr int kHexDigits = 8;

bool isHexDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'f') || (u >= u'A' && u <= u'F');
}
} // namespace

ThemeNotifier::ThemeNotifier(engine::Preferences *preferences, QObject *parent)
    : QObject(parent), m_preferences(preferences)
{
    QMetaObject::invokeMethod(this, &ThemeNotifier::loadFromPrefs, Qt::QueuedConnection);
}

void ThemeNotifier::setPrimaryColor(const QColor &color)
{
    m_primaryColor = color;
    emit changed();
    if (!preferences().setString(preference_keys::kPrimaryColor, colorToHex(color)))
        qWarning() << "[ThemeNotifier] Cannot store the primary colour in the preference file";
}

QString ThemeNotifier::colorToHex(const QColor &color)
{
    return QStringLiteral("%1").arg(color.rgba(), kHexDigits, 16, QLatin1Char('0')).toUpper();
}

std::optional<QColor> ThemeNotifier::colorFromHex(const QString &text)
{
    if (text.size() != kHexDigits)
        return std::nullopt;
    int channels[4] = {};
    for (int i = 0; i < 4; ++i) {
        const QStringView pair = QStringView(text).mid(i * 2, 2);
        for (const QChar c : pair) {
            if (!isHexDigit(c))
                return std::nullopt;
        }
        channels[i] = pair.toInt(nullptr, 16);
    }
    return QColor(channels[1], channels[2], channels[3], channels[0]);
}

void ThemeNotifier::loadFromPrefs()
{
    const std::optional<QString> stored = preferences().getString(preference_keys::kPrimaryColor);
    if (!stored)
        return;
    const std::optional<QColor> color = colorFromHex(*stored);
    if (!color) {
        qWarning() << "[ThemeNotifier] Ignoring a stored primary colour that is not eight hexadecimal digits:"
                   << *stored;
        return;
    }
    m_primaryColor = *color;
    emit changed();
}

engine::Preferences &ThemeNotifier::preferences() const
{
    return m_preferences ? *m_preferences : engine::Preferences::instance();
}

} // namespace quorvel::app
