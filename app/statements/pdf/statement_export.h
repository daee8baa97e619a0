#pragma once

#include "app/statements/pdf/replacing_file_writer.h"
#include "app/statements/pdf/statement_columns.h"
#include "app/statements/pdf/statement_generator.h"
#include "app/statements/pdf/statement_texts.h"
#include "app/ui/dialog/existing_file_dialog.h"
#include "engine/db/row.h"

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QWidget;

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

class DatabaseHelper;
class DateFormatPreferences;

// The PDF statement of a list of orders for the client of the earliest one: the orders still in the register are
// read anew, laid out by the statement generator in the language the user chose for statements, and saved into the
// client's "_Docs" folder or where the user picks; the orders in it are marked as included in a statement once the
// file is written, when asked. Every outcome is told in a notice over the calling screen.
class StatementExport {
public:
    // The save dialog: the chosen path, or none when the user cancelled.
    using SaveDialog =
        std::function<QCoro::Task<std::optional<QString>>(QWidget *context, QString title, QString suggestedName)>;
    // The storage check before writing into the orders folder: false when it is not usable (it has told the user).
    using StorageCheck = std::function<QCoro::Task<bool>(QWidget *context)>;
    // Writes the bytes as a new file at the path; throws FileSystemError. Runs on a disk worker thread.
    using FileWriter = ReplacingFileWriter::FileWriter;
    // The question when a file of the statement's name is already where it goes: replace it, save beside it under
    // `keptName`, or cancel.
    using ExistingFileQuestion =
        std::function<QCoro::Task<ExistingFileChoice>(QWidget *context, QString fileName, QString keptName)>;

    struct Services {
        DatabaseHelper *database = nullptr;
        engine::Preferences *preferences = nullptr;
        DateFormatPreferences *dates = nullptr;
        StatementGenerator generate;
        SaveDialog chooseTarget;
        StorageCheck ensureStorageReady;
        FileWriter writeFile;
        ExistingFileQuestion askAboutExistingFile;
        // The folder of the statement's two TrueType faces (StatementFonts::kBoldFontFile, kRegularFontFile).
        QString fontsFolder;
        // The product logo drawn in the footer, an SVG file.
        QString productLogo;
    };

    // The program's: the given database and preferences, the date format, defaultStatementGenerator, the platform's
    // save dialog (which leaves the question about a file already there to the export), the storage dialog of the
    // database's storage probe, the kit's question about an existing file, the bundled fonts and the built-in logo.
    static Services defaults(DatabaseHelper &database, engine::Preferences &preferences);

    explicit StatementExport(Services services);

    // The statement in the language of preference selected_language (Polish when it is absent or not "en", "es",
    // "de" or "fr"). Saving into the client's folder first passes the storage check. True exactly when the file was
    // written (and, when asked, the orders marked). Errors of the preference and of the storage check reach the
    // caller; every other failure is told in a notice and answers false.
    QCoro::Task<bool> exportPDFBasedOnLanguage(engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                               bool markIncludedInStatement, std::function<void(double)> onProgress,
                                               bool saveToClientDocs);

    // The statement with these texts.
    QCoro::Task<bool> exportWith(StatementTexts texts, engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                 bool markIncludedInStatement, std::function<void(double)> onProgress,
                                 bool saveToClientDocs);

private:
    // Each order with its total (total_cost) and whether the register holds it as deleted now (is_deleted).
    QCoro::Task<engine::Rows> ordersWithTotalCost(engine::Rows orders);
    // Each order with its revision sessions (count and lines), preview picture and formatted date.
    QCoro::Task<engine::Rows> ordersWithImages(engine::Rows orders);
    QByteArray loadLogo(const StatementTexts &texts) const;
    QByteArray loadFont(const QString &fileName) const;
    QCoro::Task<QByteArray> loadUserLogo();
    // Saves the document; true when written. A file already at the target is replaced or kept beside the new one as
    // the user answers, never without a question. Tells every outcome.
    QCoro::Task<bool> savePdf(QByteArray bytes, QPointer<QWidget> context, StatementTexts texts, QString clientName,
                              QString dateRange, QString clientFolder, bool saveToClientDocs);

    Services m_services;
};

// exportPDFBasedOnLanguage with the program's services on this database and preferences: what the orders screen
// calls.
QCoro::Task<bool> exportPDFBasedOnLanguage(DatabaseHelper &database, engine::Preferences &preferences,
                                           engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                           bool markIncludedInStatement, std::function<void(double)> onProgress,
                                           bool saveToClientDocs);

} // namespace quorvel::app
