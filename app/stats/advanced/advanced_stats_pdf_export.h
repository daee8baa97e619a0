#pragma once

#include "app/statements/pdf/replacing_file_writer.h"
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
// faces with its footer and logo, saved where the user picks. Every outcome is told in a notice over the page.
class AdvancedStatsPdfExport {
public:
    // The save dialog: the chosen path, or none when the user cancelled.
    using SaveDialog =
        std::function<QCoro::Task<std::optional<QString>>(QWidget *context, QString title, QString suggestedName)>;
    using FileWriter = ReplacingFileWriter::FileWriter;

    struct Services {
        DateFormatPreferences *dates = nullptr;
        SaveDialog chooseTarget;
        FileWriter writeFile;
        // The folder of the two TrueType faces (StatementFonts::kRegularFontFile, kBoldFontFile).
        QString fontsFolder;
        // The product logo drawn in the footer, an SVG file.
        QString productLogo;
    };

    // The program's: the user's date format, the platform's save dialog, the bundled fonts and the built-in logo.
    static Services defaults();

    explicit AdvancedStatsPdfExport(Services services);

    // Without rows only the info notice "No data for selected filters." Otherwise the report is made now (the
    // export time in the user's date format with the time of day), the save dialog suggests
    // "<title>_<today>.pdf", and the file is written, replacing one that is there; then the success notice. A
    // cancelled dialog gives the info notice that the save was cancelled and writes nothing; any other failure (a
    // face or the logo that cannot be read, the layout, the write) gives the one error notice "Could not generate
    // PDF." and its cause in the log.
    QCoro::Task<> exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report);

    // Asks where to save the bytes and writes them there: the file's absolute path once it is there whole, nothing
    // when the user cancelled (the info notice is shown). Throws std::runtime_error when the file cannot be written.
    QCoro::Task<std::optional<QString>> savePdfFile(QWidget *context, QString dateText, QByteArray bytes,
                                                    QString title);

private:
    QByteArray readAsset(const QString &path) const;

    Services m_services;
};

// AdvancedStatsPdfExport::exportAdvancedStatsToPdf with the program's services: what the app-usage page calls.
QCoro::Task<> exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report);

} // namespace quorvel::app
