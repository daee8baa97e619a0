#pragma once

#include "app/data/db/date_format_option.h"
#include "app/data/db/date_pattern_style.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// The one date display format the user chose, and the formatting of date-times in it. The choice lives in the
// preference store under preferred_date_format. Used only on the UI thread.
class DateFormatPreferences : public QObject {
    Q_OBJECT
public:
    // Reads and writes the given store; with none, the application's store (engine::Preferences::instance(),
    // looked up at each use). Starts with dmyDots, not initialised.
    explicit DateFormatPreferences(engine::Preferences *preferences = nullptr, QObject *parent = nullptr);

    // The application's one instance, created at its first use over the application's store.
    static DateFormatPreferences &instance();

    DateFormatOption option() const { return m_option; }
    bool isInitialized() const { return m_initialized; }

    // The first call loads the stored choice (an id naming no option gives dmyDots and stays in the store as it
    // is) without notifying; later calls do nothing.
    QCoro::Task<> initialize();
    // Another option is made current, listeners are told at once, then its id is stored. The current option again
    // changes and stores nothing. Throws std::runtime_error when the store cannot be written; the new option stays.
    QCoro::Task<> setFormat(DateFormatOption option);

    // The date-time written in the current option's pattern for the style.
    QString format(const QDateTime &dateTime, DatePatternStyle style) const;

    // The first option whose id equals the text exactly (case-sensitive); dmyDots for none or any other text.
    static DateFormatOption optionFromId(const std::optional<QString> &id);

    // Test hook: back to the state of a fresh process (dmyDots, not initialised), without notifying.
    void resetForTests();

signals:
    void changed();

private:
    static QString patternFor(DatePatternStyle style, DateFormatOption option);
    engine::Preferences &preferences() const;

    engine::Preferences *m_preferences;
    DateFormatOption m_option = DateFormatOption::dmyDots;
    bool m_initialized = false;
};

} // namespace quorvel::app
