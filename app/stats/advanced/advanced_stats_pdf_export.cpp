#include "app/stats/advanced/advanced_stats_pdf_export.h"

#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/file_system_error.h"
#include "app/l10n/s.h"
#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/stats/advanced/advanced_stats_pdf_generator.h"
#include "app/stats/advanced/advanced_stats_rules.h"
#include "app/ui/dialog/save_file_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/platform/long_work.h"
#include "engine/time/clock.h"
#include "engine/widgets/font_loader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <stdexcept>
#include <utility>

namespace quorvel::app {

namespace {

QCoro::Task<std::optional<QString>> askWithPlatformDialog(QWidget *context, QString title, QString suggestedName)
{
    co_return co_await askForSaveFile(context, title, suggestedName, QStringLiteral("pdf"));
}

void notify(const QPointer<QWidget> &context, const QString &message, const QString &title, SnackBarType kind)
{
    if (context)
        showCustomTopSnackBar(context, message, title, kind);
}

QString errorText(const std::exception &error)
{
    if (const auto *files = dynamic_cast<const FileSystemError *>(&error))
        return files->text();
    return QString::fromStdString(error.what());
}

QByteArray readAsset(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("Cannot read the file"), path, -1, file.errorString());
    return file.readAll();
}

// A report that could not be made; its text is the cause the user is told.
class ReportNotMade : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What the worker hands back: the document's bytes, or why there are none.
struct MadeReport {
    QByteArray bytes;
    QString failure;
};

// The worker's whole job: the faces and the logo read, the pages laid out. Every value is its own copy.
MadeReport makeReport(AdvancedStatsPdfExport::Generator generate, AdvancedStatsPdfDocument document,
                      QString fontsFolder, QString productLogo)
{
    try {
        document.regularFont = readAsset(QDir(fontsFolder).filePath(StatementFonts::kRegularFontFile));
        document.boldFont = readAsset(QDir(fontsFolder).filePath(StatementFonts::kBoldFontFile));
        document.picturesFont = StatementFonts::installedPicturesFace();
        document.logoSvg = readAsset(productLogo);
        return {generate(document), QString()};
    } catch (const std::exception &error) {
        return {QByteArray(), errorText(error)};
    }
}

} // namespace

AdvancedStatsPdfExport::Services AdvancedStatsPdfExport::defaults()
{
    Services services;
    services.dates = &DateFormatPreferences::instance();
    services.generate = AdvancedStatsPdfGenerator::generatePdf;
    services.chooseTarget = askWithPlatformDialog;
    services.writeFile = ReplacingFileWriter::writeNewFile;
    services.fontsFolder = engine::FontLoader::bundledFontsFolder();
    services.productLogo = PdfPageFooter::kProductLogo;
    return services;
}

AdvancedStatsPdfExport::AdvancedStatsPdfExport(Services services) : m_services(std::move(services)) {}

QCoro::Task<> AdvancedStatsPdfExport::exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report)
{
    QPointer<QWidget> where(context);
    const S s = S::current();
    if (report.rows.isEmpty()) {
        notify(where, s.advanced_stats_no_data(), s.pdf_exportsnackbarinfotitle(), SnackBarType::info);
        co_return;
    }
    try {
        DateFormatPreferences &dates = *m_services.dates;
        co_await dates.initialize();
        const QDateTime now = engine::Clock::instance().now();

        AdvancedStatsPdfDocument document;
        document.exportTime = dates.format(now, DatePatternStyle::dateTime);
        document.exportDateLabel = s.advanced_stats_pdf_export_date();
        document.appColumn = s.advanced_stats_pdf_column_app();
        document.timeColumn = s.advanced_stats_pdf_column_time();
        document.shareColumn = s.advanced_stats_pdf_column_share();
        const QString title = report.title;
        document.report = std::move(report);
        QFuture<MadeReport> making =
            QtConcurrent::run(engine::longWorkPool(), &makeReport, m_services.generate, std::move(document),
                              m_services.fontsFolder, m_services.productLogo);
        MadeReport made = co_await making;
        if (!made.failure.isEmpty())
            throw ReportNotMade(made.failure.toStdString());

        const std::optional<QString> saved =
            co_await savePdfFile(where, dates.format(now, DatePatternStyle::date), std::move(made.bytes), title);
        if (saved)
            notify(where, s.advanced_stats_pdf_saved_to(QDir::toNativeSeparators(*saved)),
                   s.pdf_exportsnackbarsuccesstitle(), SnackBarType::success);
    } catch (const std::exception &error) {
        const QString cause = errorText(error);
        qWarning().noquote() << "[AdvancedStatsPdf] The report could not be made:" << cause;
        notify(where, s.advanced_stats_pdf_generation_error(cause), s.pdf_generation_error_title(),
               SnackBarType::error);
    }
}

QCoro::Task<std::optional<QString>> AdvancedStatsPdfExport::savePdfFile(QWidget *context, QString dateText,
                                                                        QByteArray bytes, QString title)
{
    QPointer<QWidget> where(context);
    const S s = S::current();
    const QString suggestedName = advanced_stats_rules::reportFileName(title, dateText);
    const std::optional<QString> target =
        co_await m_services.chooseTarget(where, s.pdf_exportfile_pickertitle(), suggestedName);
    if (!target) {
        notify(where, s.pdf_exportcancelled(), s.pdf_exportsnackbarinfotitle(), SnackBarType::info);
        co_return std::nullopt;
    }
    const qint64 size = bytes.size();
    const std::optional<QString> failure =
        co_await ReplacingFileWriter::write(m_services.writeFile, *target, std::move(bytes));
    if (failure) {
        // The report was made; only its write failed, and the notice says why, as the statement's does.
        qWarning().noquote() << "[AdvancedStatsPdf] The report could not be written:" << *failure;
        notify(where, s.advanced_stats_pdf_save_error(*failure), s.pdf_generation_error_title(), SnackBarType::error);
        co_return std::nullopt;
    }
    // Told as saved only once the whole file is there.
    const QFileInfo written(*target);
    if (!written.isFile() || written.size() != size)
        throw std::runtime_error("the saved report is not whole: " + target->toStdString());
    co_return written.absoluteFilePath();
}

QCoro::Task<> exportAdvancedStatsToPdf(QWidget *context, AdvancedStatsReport report)
{
    AdvancedStatsPdfExport exporter(AdvancedStatsPdfExport::defaults());
    co_await exporter.exportAdvancedStatsToPdf(context, std::move(report));
}

} // namespace quorvel::app
