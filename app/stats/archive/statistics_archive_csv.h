#pragma once

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <qcoro/qcorotask.h>

#include <functional>

namespace quorvel::app {

// The statistics archive as a CSV text: one block per calendar year, oldest first, blank-line separated; a block is
// the year line (the localized year label and the year), the header line (the month label and the labels of the
// seven figures) and one line per exported month of that year. Fields are separated by ";" and lines end with "\n".
// A field holding ";", a double quote or a line break is quoted (quotes doubled), so a client name can never shift
// the columns, and a client name that a spreadsheet would run as a formula gets an apostrophe before it (CsvWriter).
// Widget-free; the export flow asks for the file and writes the text.
class StatisticsArchiveCsv {
public:
    // The monthly figures of the month that holds the date (StatisticsQueries::getMonthlyStatisticsFor).
    using MonthReader = std::function<QCoro::Task<QVariantMap>(QDateTime)>;
    // The monthly figures of every month from the month of `first` to the month of `last`, oldest first
    // (StatisticsQueries::getMonthlyStatisticsBetween).
    using MonthsReader = std::function<QCoro::Task<QList<QVariantMap>>(QDate first, QDate last)>;
    // Months read so far and months in all, after every month.
    using Progress = std::function<void(int done, int total)>;

    struct Labels {
        QString year;
        QString month;
    };

    // The year and month labels of a language code ("pl", "es", "pl_PL"; the part before the first "_" counts):
    // Polish "Rok"/"Miesiac", Spanish "Ano"/"Mes", any other "Year"/"Month".
    static Labels localizedCsvLabels(const QString &languageCode);
    // The file's base name: "Statystyki_Quorvel", "Estadisticas_Quorvel" or "Quorvel_Statistics".
    static QString localizedCsvBaseName(const QString &languageCode);
    // The month's full name in the language, in the form a date uses (Polish "listopada").
    static QString monthName(int month, const QString &languageCode);
    // The header line's labels: the month label, then the figures' labels in the current interface language
    // without their colons.
    static QStringList headerLabels(const QString &languageCode);

    // The first days of the months from the month of `first` to the month of `today`, both included; none when
    // `first` lies in a later month.
    static QList<QDate> monthsToExport(const QDate &first, const QDate &today);

    // A client name as written: quoted when it holds ";", a double quote or a line break; an apostrophe before it
    // when it starts like a formula.
    static QString field(const QString &text);
    // A figure rounded to a whole number (halves away from zero); a null value counts as 0, and a value that is not
    // a finite number leaves the field empty.
    static QString wholeNumber(const QVariant &value);
    // The percentage of the monthly goal as a whole number; 0 for one that is not a finite number (no goal), as the
    // statistics panel and the archive show it.
    static QString goalPercent(const QVariant &value);

    // The whole text for the months from `first` to `today`, reading each month's figures one after another.
    static QCoro::Task<QString> build(MonthReader readMonth, QDate first, QDate today, QString languageCode,
                                      Progress progress = {});
    // The same text, reading the figures of each year's months at once (progress after each year).
    static QCoro::Task<QString> build(MonthsReader readMonths, QDate first, QDate today, QString languageCode,
                                      Progress progress = {});

private:
    // The blank line before every block but the first, the year line and the header line.
    static QString blockOpening(int year, bool first, const QString &languageCode);
    static QString monthLine(const QDate &month, const QVariantMap &figures, const QString &languageCode);
};

} // namespace quorvel::app
