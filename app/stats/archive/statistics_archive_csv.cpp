#include "app/stats/archive/statistics_archive_csv.h"

#include "app/core/amount_text.h"
#include "app/core/csv_writer.h"
#include "app/data/stores/statistics_keys.h"
#include "app/l10n/s.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace quorvel::app {

namespace {
namespace keys = statistics_keys;

const QString kNewline = QStringLiteral("\n");
const CsvWriter kCsv({QLatin1Char(';'), CsvWriter::Quoting::whenNeeded});

QString languageOf(const QString &languageCode)
{
    return languageCode.section(QLatin1Char('_'), 0, 0);
}

QString withoutColons(QString label)
{
    return label.remove(QLatin1Char(':'));
}

// A line of the program's own values: labels, month names, figures.
QString joined(const QStringList &values)
{
    QList<CsvCell> cells;
    cells.reserve(values.size());
    for (const QString &value : values)
        cells << CsvCell::programValue(value);
    return kCsv.line(cells);
}

QString textOf(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}
} // namespace

StatisticsArchiveCsv::Labels StatisticsArchiveCsv::localizedCsvLabels(const QString &languageCode)
{
    const QString language = languageOf(languageCode);
    if (language == QLatin1String("pl"))
        return {QStringLiteral("Rok"), QStringLiteral("Miesiac")};
    if (language == QLatin1String("es"))
        return {QStringLiteral("Ano"), QStringLiteral("Mes")};
    return {QStringLiteral("Year"), QStringLiteral("Month")};
}

QString StatisticsArchiveCsv::localizedCsvBaseName(const QString &languageCode)
{
    const QString language = languageOf(languageCode);
    if (language == QLatin1String("pl"))
        return QStringLiteral("Statystyki_Quorvel");
    if (language == QLatin1String("es"))
        return QStringLiteral("Estadisticas_Quorvel");
    return QStringLiteral("Quorvel_Statistics");
}

QString StatisticsArchiveCsv::monthName(int month, const QString &languageCode)
{
    return QLocale(languageCode).monthName(month, QLocale::LongFormat);
}

QStringList StatisticsArchiveCsv::headerLabels(const QString &languageCode)
{
    const S s = S::current();
    return QStringList() << localizedCsvLabels(languageCode).month << withoutColons(s.monthly_statisticsnew_orders())
                         << withoutColons(s.monthly_statisticsnew_clients())
                         << withoutColons(s.monthly_statisticsaverage_order_value())
                         << withoutColons(s.monthly_statisticsrevenue_amount())
                         << withoutColons(s.monthly_statisticsrevenue_percent())
                         << withoutColons(s.monthly_statisticsmost_frequent_client())
                         << withoutColons(s.monthly_statisticsmost_profitable_client());
}

QList<QDate> StatisticsArchiveCsv::monthsToExport(const QDate &first, const QDate &today)
{
    QList<QDate> months;
    const QDate last(today.year(), today.month(), 1);
    for (QDate month(first.year(), first.month(), 1); month <= last; month = month.addMonths(1))
        months << month;
    return months;
}

QString StatisticsArchiveCsv::field(const QString &text)
{
    return kCsv.field(CsvCell::userText(text));
}

QString StatisticsArchiveCsv::wholeNumber(const QVariant &value)
{
    const double number = value.isNull() ? 0.0 : value.toDouble();
    return amount_text::whole(number);
}

QString StatisticsArchiveCsv::goalPercent(const QVariant &value)
{
    const QString number = wholeNumber(value);
    return number.isEmpty() ? QStringLiteral("0") : number;
}

QString StatisticsArchiveCsv::monthLine(const QDate &month, const QVariantMap &figures, const QString &languageCode)
{
    return kCsv.line({CsvCell::programValue(monthName(month.month(), languageCode)),
                      CsvCell::programValue(wholeNumber(figures.value(keys::kNewOrders))),
                      CsvCell::programValue(wholeNumber(figures.value(keys::kNewClients))),
                      CsvCell::programValue(wholeNumber(figures.value(keys::kAverageOrderValue))),
                      CsvCell::programValue(wholeNumber(figures.value(keys::kRevenueAmount))),
                      CsvCell::programValue(goalPercent(figures.value(keys::kRevenuePercent))),
                      CsvCell::userText(textOf(figures.value(keys::kMostFrequentClient))),
                      CsvCell::userText(textOf(figures.value(keys::kMostProfitableClient)))});
}

QString StatisticsArchiveCsv::blockOpening(int year, bool first, const QString &languageCode)
{
    QString text = first ? QString() : kNewline;
    text += joined(QStringList() << localizedCsvLabels(languageCode).year << QString::number(year));
    text += joined(headerLabels(languageCode));
    return text;
}

// Texts are made by the helpers above and kept in named values: GCC 12 may destroy temporaries beside a co_await
// twice.
QCoro::Task<QString> StatisticsArchiveCsv::build(MonthReader readMonth, QDate first, QDate today, QString languageCode,
                                                 Progress progress)
{
    const QList<QDate> months = monthsToExport(first, today);
    const int total = int(months.size());
    QString text;
    for (int done = 0; done < total; ++done) {
        const QDate month = months.at(done);
        if (done == 0 || month.month() == 1) {
            const QString opening = blockOpening(month.year(), done == 0, languageCode);
            text += opening;
        }
        const QDateTime start = month.startOfDay();
        const QVariantMap figures = co_await readMonth(start);
        const QString line = monthLine(month, figures, languageCode);
        text += line;
        if (progress)
            progress(done + 1, total);
    }
    co_return text;
}

QCoro::Task<QString> StatisticsArchiveCsv::build(MonthsReader readMonths, QDate first, QDate today,
                                                 QString languageCode, Progress progress)
{
    const QList<QDate> months = monthsToExport(first, today);
    const int total = int(months.size());
    QString text;
    for (int done = 0; done < total;) {
        const QDate from = months.at(done);
        // To the year's last month, or the last month exported.
        const int count = std::min(total - done, 13 - from.month());
        const QDate to = months.at(done + count - 1);
        const QString opening = blockOpening(from.year(), done == 0, languageCode);
        text += opening;
        const QList<QVariantMap> figures = co_await readMonths(from, to);
        for (int i = 0; i < count; ++i) {
            const QString line = monthLine(months.at(done + i), figures.value(i), languageCode);
            text += line;
        }
        done += count;
        if (progress)
            progress(done, total);
    }
    co_return text;
}

} // namespace quorvel::app
