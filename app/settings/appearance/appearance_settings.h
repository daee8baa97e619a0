#pragma once

#include "app/data/db/date_format_option.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <utility>

namespace quorvel::engine {
class Preferences;
} // namespace quorvel::engine

namespace quorvel::app {

class DatabaseHelper;
class DateFormatPreferences;
class RootNotifier;
class ThemeNotifier;

// The Appearance card's values, free of widgets: the language, the date format, the goal indicators and the primary
// colour. Results that come after the page closed are dropped.
class AppearanceSettings : public QObject {
    Q_OBJECT
public:
    struct Services {
        DatabaseHelper &database;
        DateFormatPreferences &dateFormats;
        engine::Preferences &preferences;
        // The primary colour; none: the colour cannot be changed here.
        ThemeNotifier *theme = nullptr;
        // The application's root, which changes the language; none: a language is only stored.
        RootNotifier *root = nullptr;
    };

    // The languages offered, in their order: code and name in the language itself.
    static const QList<std::pair<QString, QString>> &languages();
    // The names of the date formats in the drop-down.
    static QString dateFormatLabel(DateFormatOption option);

    explicit AppearanceSettings(Services services, QObject *parent = nullptr);

    // Takes the date format and follows its changes.
    void followDateFormat();

    QString languageCode() const { return m_languageCode; }
    // Stores the language and switches the interface to it.
    QCoro::Task<> setLanguage(QString code);
    DateFormatOption shownDateFormat() const { return m_shownDateFormat; }
    // Makes the format current everywhere (and stores it).
    QCoro::Task<> setDateFormat(DateFormatOption option);
    bool showBadges() const { return m_showBadges; }
    void setShowBadges(bool show);
    // The primary colour of the interface; the default one without a theme.
    QColor primaryColor() const;
    void setPrimaryColor(const QColor &color);

    void loadSelectedLanguage();
    QCoro::Task<> loadBadgeSettings();

signals:
    void changed();

private:
    DatabaseHelper &m_database;
    DateFormatPreferences &m_dateFormats;
    engine::Preferences &m_preferences;
    ThemeNotifier *m_theme;
    RootNotifier *m_root;

    QString m_languageCode = QStringLiteral("en");
    DateFormatOption m_shownDateFormat = DateFormatOption::dmyDots;
    bool m_showBadges = false;
};

} // namespace quorvel::app
