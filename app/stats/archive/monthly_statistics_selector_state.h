#pragma once

#include "app/data/stores/statistics_keys.h"
#include "app/stats/archive/statistics_archive_export.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <optional>

namespace quorvel::app {

// What the statistics archive shows, without its widgets: the month picked with the year and month selectors among
// the months from the earliest recorded date to the current month, that month's figures as they load, and whether
// the CSV export runs. "Now" is the date of engine::Clock. Every change is announced with changed().
class MonthlyStatisticsSelectorState : public QObject {
    Q_OBJECT
public:
    // Where the archive starts.
    enum class Start {
        Loading, // still being read
        None,    // neither an order nor a client is recorded
        Failed,  // could not be read (startError())
        Known,   // firstDate()
    };
    // The figures of the month shown.
    enum class Figures { Pending, Failed, Finished };

    // One figure as shown: its label and its value.
    struct Figure {
        QString label;
        QString value;
    };

    explicit MonthlyStatisticsSelectorState(StatisticsArchiveExport::Sources sources, QObject *parent = nullptr);

    // Shows the current month while the earliest date is read, then moves to the month of the earliest date.
    void start();

    QDateTime selectedDate() const { return m_selectedDate; }
    Start startStatus() const { return m_start; }
    std::optional<QDateTime> firstDate() const { return m_firstDate; }
    QString startError() const { return m_startError; }
    Figures figuresStatus() const { return m_figures; }
    // The figures of the month shown once finished; empty while pending or after a failure.
    QVariantMap monthStats() const { return m_monthStats; }
    QString figuresError() const { return m_figuresError; }
    bool isExporting() const { return m_exporting; }
    void setExporting(bool exporting);

    // The entries of the two selectors for the month shown; empty until the earliest date is known.
    QList<int> years() const;
    QList<int> months() const;

    // A pick in the year selector. The month number stays where the new year offers it and otherwise becomes the
    // nearest month the year offers, so the month selector always holds the month shown.
    void selectYear(int year);
    // A pick in the month selector.
    void selectMonth(int month);
    // Shows day 1 of the month, 00:00 local time, and reloads its figures.
    void updateSelectedMonth(int year, int month);

    // The years from today's down to the first date's, newest first. A first date after today counts as today.
    static QList<int> yearsBetween(const QDate &first, const QDate &today);
    // The months of the year between the first date and today: from the first date's month in its year (else
    // January) to today's month in today's year (else December); none for a year outside the two.
    static QList<int> monthsOf(int year, const QDate &first, const QDate &today);
    // The month's name in the interface language; empty for a number outside 1 to 12.
    static QString translatedMonth(int month);
    // The seven figures of a month's statistics, in the order the archive shows them.
    static QList<Figure> figuresOf(const QVariantMap &stats);
    // What a figure that is not a finite number shows: the text the statistics give a client figure without a
    // client, the same in every language.
    static inline const QString kNoNumber = statistics_keys::kNotAvailable;

    // A figure rounded to a whole number, halves away from zero, in plain digits, without grouping; an absent figure
    // gives "0", a figure that is not a finite number kNoNumber.
    static QString wholeNumber(const QVariant &value);
    // The percentage of the monthly goal: its whole number followed by "%"; "0%" for one that is absent or not a
    // finite number (no goal), as the statistics panel shows it.
    static QString percentText(const QVariant &value);

signals:
    void changed();

private:
    QCoro::Task<> loadFirstOrderDate();
    void loadStatistics();
    QCoro::Task<> readStatistics(QDateTime month, int request);

    StatisticsArchiveExport::Sources m_sources;
    QDateTime m_selectedDate;
    Start m_start = Start::Loading;
    std::optional<QDateTime> m_firstDate;
    QString m_startError;
    Figures m_figures = Figures::Pending;
    QVariantMap m_monthStats;
    QString m_figuresError;
    // The latest request of figures; an answer to an earlier one is dropped.
    int m_request = 0;
    bool m_exporting = false;
};

} // namespace quorvel::app
