#include "app/stats/archive/statistics_archive_export.h"

#include "app/core/disk_work.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/stores/statistics_queries.h"
#include "app/l10n/s.h"
#include "app/ui/dialog/save_file_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QSaveFile>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {

// Writes the file whole under a temporary name and renames it over the target; the error text, or none.
QString writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    // Unbuffered, each write reaches the system at once: a drive that fills up takes what fits of a write and says
    // nothing of the rest, so the rest is written again and the system's refusal of it names the cause.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            const QString error = file.errorString();
            file.cancelWriting();
            return error;
        }
        done += written;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}

QFuture<QString> writeOnDiskPool(const QString &path, const QString &text)
{
    return QtConcurrent::run(diskWorkPool(), writeWhole, path, text.toUtf8());
}

QCoro::Task<std::optional<QString>> askWithPlatformDialog(QWidget *context, QString title, QString suggestedName)
{
    co_return co_await askForSaveFile(context, title, suggestedName, StatisticsArchiveExport::kExtension);
}

void reportOutcome(QWidget *context, const std::optional<QString> &path, const std::optional<QString> &failure)
{
    if (!context)
        return;
    const S s = S::current();
    if (failure) {
        // The error once, in the message, under a plain title.
        showCustomTopSnackBar(context, s.pdf_exportsnackbarerrormessage(*failure), s.pdf_exportsnackbarerrortitle(),
                              SnackBarType::error);
    } else if (!path) {
        showCustomTopSnackBar(context, s.pdf_exportcancelled(), s.anulowanoZapis(), SnackBarType::info);
    } else if (path->isEmpty()) {
        showCustomTopSnackBar(context, s.monthly_statisticsno_data(), s.pdf_exportsnackbarinfotitle(),
                              SnackBarType::info);
    } else {
        showCustomTopSnackBar(context, s.operacjaUdana() + QLatin1Char(' ') + *path, s.sukces(), SnackBarType::success);
    }
}

} // namespace

StatisticsArchiveExport::Sources StatisticsArchiveExport::sourcesOf(StatisticsQueries &statistics)
{
    Sources sources;
    sources.firstDate = [&statistics] { return statistics.getFirstOrderDate(); };
    sources.month = [&statistics](QDateTime month) { return statistics.getMonthlyStatisticsFor(month); };
    sources.months = [&statistics](QDate first, QDate last) {
        return statistics.getMonthlyStatisticsBetween(first, last);
    };
    return sources;
}

StatisticsArchiveExport::StatisticsArchiveExport(Sources sources, QWidget *context, SaveDialog saveDialog,
                                                 QObject *parent)
    : QObject(parent), m_sources(std::move(sources)), m_context(context),
      m_saveDialog(saveDialog ? std::move(saveDialog) : SaveDialog(askWithPlatformDialog))
{
}

StatisticsArchiveExport::~StatisticsArchiveExport()
{
    // Stopped without a word: what shows the progress goes with this export.
    m_progressTimer.stop();
}

QCoro::Task<std::optional<QString>> StatisticsArchiveExport::exportStatisticsArchiveToCsv(QString languageCode)
{
    QPointer<StatisticsArchiveExport> self(this);
    const std::optional<QDateTime> first = co_await m_sources.firstDate();
    if (!first) {
        const QString nothing = QStringLiteral("");
        co_return nothing;
    }
    if (!self)
        co_return std::nullopt;
    const QString suggestedName =
        StatisticsArchiveCsv::localizedCsvBaseName(languageCode) + QStringLiteral(".") + kExtension;
    const std::optional<QString> path =
        co_await m_saveDialog(m_context, S::current().monthly_statistics_export_csv_dialog_title(), suggestedName);
    if (!path || !self)
        co_return std::nullopt;

    const QDate today = engine::Clock::instance().now().date();
    const StatisticsArchiveCsv::MonthReader readMonth = m_sources.month;
    const StatisticsArchiveCsv::MonthsReader readMonths = m_sources.months;
    const StatisticsArchiveCsv::Progress progress = armProgress();
    QString text;
    try {
        if (readMonths)
            text = co_await StatisticsArchiveCsv::build(readMonths, first->date(), today, languageCode, progress);
        else
            text = co_await StatisticsArchiveCsv::build(readMonth, first->date(), today, languageCode, progress);
    } catch (...) {
        if (self)
            endProgress();
        throw;
    }
    if (self)
        endProgress();
    const QString failure = co_await writeOnDiskPool(*path, text);
    if (!failure.isEmpty())
        throw FileSystemError(QStringLiteral("Could not write the statistics archive"), *path, -1, failure);
    co_return path;
}

QCoro::Task<> StatisticsArchiveExport::exportStatistics(QString languageCode)
{
    if (m_exporting)
        co_return;
    QPointer<StatisticsArchiveExport> self(this);
    QPointer<QWidget> context = m_context;
    m_exporting = true;
    emit exportingChanged(true);
    std::optional<QString> path;
    std::optional<QString> failure;
    try {
        path = co_await exportStatisticsArchiveToCsv(languageCode);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
        qWarning().noquote() << "[StatisticsArchive] Export failed:" << *failure;
    }
    reportOutcome(context, path, failure);
    if (!self)
        co_return;
    m_exporting = false;
    emit exportingChanged(false);
}

StatisticsArchiveCsv::Progress StatisticsArchiveExport::armProgress()
{
    m_done = 0;
    m_total = 0;
    m_progressTimer.start(kProgressDelay, [this] { showProgress(); });
    QPointer<StatisticsArchiveExport> self(this);
    return [self](int done, int total) {
        if (self)
            self->followProgress(done, total);
    };
}

void StatisticsArchiveExport::followProgress(int done, int total)
{
    m_done = done;
    m_total = total;
    if (m_progressShown)
        emit progressChanged();
}

void StatisticsArchiveExport::showProgress()
{
    if (m_progressShown)
        return;
    m_progressShown = true;
    emit progressChanged();
}

void StatisticsArchiveExport::endProgress()
{
    m_progressTimer.stop();
    if (!m_progressShown)
        return;
    m_progressShown = false;
    emit progressChanged();
}

} // namespace quorvel::app
