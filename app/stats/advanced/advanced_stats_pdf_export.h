#pragma once

#include "app/statements/pdf/replacing_file_writer.h"
#include "app/stats/advanced/advanced_stats_pdf_document.h"
#include "app/stats/advanced/advanced_stats_report.h"

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::app {

class DateFormatPreferences;

// The app-usage page's PDF report: what the page shows, laid out by AdvancedStatsPdfGenerator in the statement's
// faces with its footer and logo, saved where the user picks. Every outcome is told in a notice over the page. The
// faces and the logo are read and the pages laid out on a worker of the thread pool, and the file written on a disk
// worker (ReplacingFileWriter), so the UI thread only hands the texts over and tells the outcome: a report of
// hundreds of rows takes the panel no longer than a short one.
class AdvancedStatsPdfExport {
public:
    // Lays the document out into a PDF file's bytes; throws std::runtime_error naming what failed. Runs on a worker
    // thread, with the document its own.
    using Generator = std::function<QByteArray(const AdvancedStatsPdfDocument &document)>;
    // The save dialog: the chosen path, or none when the user cancelled.
    using SaveDialog =
        std::function<QCoro::Task<std::optional<QString>>(QWidget *context, QString title, QString suggestedName)>;
    using FileWriter = ReplacingFileWriter::FileWriter;

    struct Services {
        DateFormatPreferences *dates = nullptr;
        Generator generate;
        SaveDialog chooseTarget;
        FileWriter writeFile;
        // The folder of the two TrueType faces (StatementFonts::kRegularFontFile, kBoldFontFile).
        QString fontsFolder;
        // The product logo drawn in the footer, an SVG file.
        QString productLogo;
    };

    // The program's: the user's date format, AdvancedStatsPdfGenerator, the platform's save dialog, the bundled fonts
    // and the built-in logo.
    static Services defaults();

    explicit AdvancedStatsPdfExport(Services services);

    // Without rows only the info notice "No data for selected filters." Otherwise the report is made now, off the UI
    // thread (the export time in the user's date format with the time of day), the save dialog suggests
    // "<title>_<today>.pdf", and the file is written, replacing one that is there; then the success notice, once
    // the file is there whole. A cancelled dialog gives the info notice that the save was cancelled and writes
    // nothing; a report that cannot be made (a face or the logo that cannot be read, the layout) gives the error
    // notice "Could not generate PDF: " and the cause, a write that fails "Error while saving: " and its cause.
    QCoro::Task<> exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report);

    // Asks where to save the bytes and writes them there: the file's absolute path once it is there whole, nothing
    // when the user cancelled (the info notice is shown). Throws std::runtime_error when the file cannot be written.
    QCoro::Task<std::optional<QString>> savePdfFile(QWidget *context, QString dateText, QByteArray bytes,
                                                    QString title);

private:
    Services m_services;
};

// AdvancedStatsPdfExport::exportAdvancedStatsToPdf with the program's services: what the app-usage page calls.
QCoro::Task<> exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report);

} // namespace quorvel::app
