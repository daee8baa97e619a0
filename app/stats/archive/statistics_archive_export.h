#pragma once

#include "app/stats/archive/statistics_archive_csv.h"
#include "engine/time/one_shot_timer.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <optional>

namespace quorvel::app {

class StatisticsQueries;

// The statistics archive's CSV export: every month from the first recorded order or client to the current month,
// into a file the user picks. The archive screen's export button calls exportStatistics, which reports the outcome
// with a snack bar over the screen.
class StatisticsArchiveExport : public QObject {
    Q_OBJECT
public:
    static inline const QString kExtension = QStringLiteral("csv");
    // An export still reading its months this long after the file was chosen shows its progress (in the archive,
    // which stays usable meanwhile).
    static constexpr std::chrono::milliseconds kProgressDelay{400};

    // Where the archive starts (StatisticsQueries::getFirstOrderDate), the figures of one month, and those of a run
    // of months at once, which the export reads a year at a time (one month after another without it).
    struct Sources {
        std::function<QCoro::Task<std::optional<QDateTime>>()> firstDate;
        StatisticsArchiveCsv::MonthReader month;
        StatisticsArchiveCsv::MonthsReader months;
    };
    static Sources sourcesOf(StatisticsQueries &statistics);

    // The target file: the chosen path, or nothing when cancelled. By default askForSaveFile.
    using SaveDialog =
        std::function<QCoro::Task<std::optional<QString>>(QWidget *context, QString title, QString suggestedName)>;

    StatisticsArchiveExport(Sources sources, QWidget *context, SaveDialog saveDialog = {}, QObject *parent = nullptr);
    ~StatisticsArchiveExport() override;

    // Writes the archive in the language given ("pl", "en", ...): "" when there is nothing to export (no dialog is
    // shown), nothing when the user cancels the save dialog (nothing is written), else the path written. The file is
    // written whole, replacing one that is there, only once every month has been read. Errors reach the caller.
    QCoro::Task<std::optional<QString>> exportStatisticsArchiveToCsv(QString languageCode);

    // The export button: the export, then an info notice for a cancel or nothing to export, a success notice with
    // the path, or an error notice with the error's text. One export at a time.
    QCoro::Task<> exportStatistics(QString languageCode);
    bool isExporting() const { return m_exporting; }

    // Whether the progress of a long export is to be shown, and the share of its months read, 0 to 1.
    bool isProgressShown() const { return m_progressShown; }
    double progress() const { return m_total > 0 ? double(m_done) / m_total : 0.0; }

signals:
    void exportingChanged(bool exporting);
    // The progress was shown, moved or hidden.
    void progressChanged();

private:
    // Starts the wait after which the progress shows; answers what the months read report to.
    StatisticsArchiveCsv::Progress armProgress();
    void showProgress();
    void followProgress(int done, int total);
    void endProgress();

    Sources m_sources;
    QPointer<QWidget> m_context;
    SaveDialog m_saveDialog;
    engine::OneShotTimer m_progressTimer;
    bool m_progressShown = false;
    int m_done = 0;
    int m_total = 0;
    bool m_exporting = false;
};

} // namespace quorvel::app
