#include "app/statements/pdf/statement_export.h"

#include "app/core/stored_date_time.h"
#include "app/core/unicode_text.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/db/preference_keys.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/stores/client_columns.h"
#include "app/data/stores/order_columns.h"
#include "app/data/stores/session_columns.h"
#include "app/data/stores/user_columns.h"
#include "app/l10n/s.h"
#include "app/statements/pdf/format_price.h"
#include "app/statements/pdf/pdf_page_footer.h"
#include "app/statements/pdf/preview_path.h"
#include "app/statements/pdf/statement_file_name.h"
#include "app/statements/pdf/statement_fonts.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/dialog/save_file_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/platform/picture_file.h"
#include "engine/prefs/preferences.h"
#include "engine/time/clock.h"
#include "engine/widgets/font_loader.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <qcoro/qcorofuture.h>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace quorvel::app {

namespace o = order_columns;

namespace {

const QString kWorkingIsoDate = QStringLiteral("data_zlecenia_iso");
const QString kWorkingRevisionLines = QStringLiteral("opis_sesji");
const QString kWorkingPreviewPath = QStringLiteral("preview_path");
const QString kClientName = QStringLiteral("nazwa");
const QString kClientFolder = QStringLiteral("directory_path");
const QString kPdfExtension = QStringLiteral("pdf");

[[noreturn]] void fail(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

QString errorText(const std::exception &error)
{
    if (const auto *files = dynamic_cast<const FileSystemError *>(&error))
        return files->text();
    return QString::fromStdString(error.what());
}

// Awaits every task (they run meanwhile), then raises the first failure among them.
template <typename T> QCoro::Task<QList<T>> awaitAll(std::vector<QCoro::Task<T>> tasks)
{
    QList<T> results;
    std::exception_ptr failure;
    for (QCoro::Task<T> &task : tasks) {
        try {
            results << co_await std::move(task);
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return results;
}

bool hasValue(const QVariant &value)
{
    return value.isValid() && !value.isNull();
}

QCoro::Task<engine::Row> withTotalCost(OrderQueries &queries, engine::Row row)
{
    static const QString liveTotal = QStringLiteral("totalCost");
    const qint64 id = row.value(o::kId).toLongLong();
    const QVariant given = row.contains(liveTotal) ? row.value(liveTotal) : row.value(o::kTotalCost);
    bool isNumber = false;
    double total = hasValue(given) ? given.toDouble(&isNumber) : 0.0;
    if (!isNumber)
        total = co_await queries.getTotalCostByOrderId(id);
    const engine::Row client = co_await queries.getClientNameByOrderId(id);
    row.insert(o::kTotalCost, total);
    row.insert(o::kIsDeleted, client.value(o::kIsDeleted).toInt());
    co_return row;
}

// One line per revision session: "description: price;". A session stored without a description shows its price.
// The description is isolated from the price after it (UnicodeText::isolated). A session without a price stops the
// statement, named by its order's number in the interface's language.
QString revisionLines(const engine::Rows &sessions, const QString &orderNumber)
{
    QStringList lines;
    for (const engine::Row &session : sessions) {
        const QVariant price = session.value(session_columns::kPrice);
        bool isNumber = false;
        const double value = hasValue(price) ? price.toDouble(&isNumber) : 0.0;
        if (!isNumber)
            fail(S::current().pdf_export_revision_without_price(orderNumber));
        const QString description = UnicodeText::isolated(session.value(session_columns::kDescription).toString());
        const QString priceText = formatPrice(value) + u';';
        lines << (description.isEmpty() ? priceText : description + QStringLiteral(": ") + priceText);
    }
    return lines.join(u'\n');
}

QDateTime orderDate(const engine::Row &row)
{
    const QString text = row.value(kWorkingIsoDate).toString();
    const std::optional<StoredDateTime> date = StoredDateTime::parse(text);
    if (!date) {
        qWarning().noquote() << "[StatementExport] Invalid order date:" << text;
        fail(S::current().pdf_export_unreadable_order_date(row.value(o::kNumber).toString()));
    }
    return date->instant();
}

QCoro::Task<engine::Row> withImages(OrderQueries &queries, DateFormatPreferences &dates, engine::Row row)
{
    const qint64 id = row.value(o::kId).toLongLong();
    const engine::Rows sessions = co_await queries.getCorrectionSessions(id);
    row.insert(o::kRevisionSessionCount,
               sessions.isEmpty() ? row.value(o::kRevisionSessionCount).toInt() : int(sessions.size()));
    row.insert(kWorkingIsoDate, row.value(o::kOrderDate));
    const std::optional<QString> preview = previewPath(row.value(o::kFolderPath).toString());
    row.insert(kWorkingPreviewPath, preview ? QVariant(*preview) : QVariant());
    row.insert(o::kOrderDate, dates.format(orderDate(row), DatePatternStyle::date));
    row.insert(kWorkingRevisionLines, revisionLines(sessions, row.value(o::kNumber).toString()));
    co_return row;
}

StatementRow statementRowOf(const engine::Row &row)
{
    StatementRow statement;
    statement.orderNumber = row.value(o::kNumber).toString();
    statement.orderDate = row.value(o::kOrderDate).toString();
    statement.description = row.value(o::kDescription).toString();
    // A name shows on one line in the program, as its folder reads: a line break in it is a blank in its cell too,
    // and a direction control in it turns nothing.
    statement.ordererName = UnicodeText::shownIsolated(UnicodeText::onOneLine(row.value(o::kOrdererName).toString()));
    statement.revisionCount = row.value(o::kRevisionSessionCount).toInt();
    statement.revisionDescriptions = row.value(kWorkingRevisionLines).toString();
    statement.totalCost = row.value(o::kTotalCost).toDouble();
    statement.previewPath = row.value(kWorkingPreviewPath).toString();
    return statement;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileSystemError(QStringLiteral("Cannot read the file"), path, -1, file.errorString());
    return file.readAll();
}

// The export asks itself about a file already at the picked path, with the same question as in _Docs.
QCoro::Task<std::optional<QString>> askWithPlatformDialog(QWidget *context, QString title, QString suggestedName)
{
    co_return co_await askForSaveFile(context, title, suggestedName, kPdfExtension, false);
}

QCoro::Task<ExistingFileChoice> askWithKitDialog(QWidget *context, QString fileName, QString keptName)
{
    co_return co_await askAboutExistingFile(context, fileName, keptName);
}

// The first "<name> (n).pdf" from 2 that nothing in the folder holds.
QString firstFreeNumberedName(const QString &folder, const QString &fileName, const QString &dateRange)
{
    const QDir dir(folder);
    for (int number = 2;; ++number) {
        const QString name = StatementFileName::numbered(fileName, number, dateRange);
        if (!QFileInfo::exists(dir.filePath(name)) && !QFileInfo(dir.filePath(name)).isSymLink())
            return name;
    }
}

QCoro::Task<bool> storageDialogCheck(StorageHealthService *health, QWidget *context)
{
    co_return co_await ensureStorageReadyOrDialog(*health, context);
}

void notify(const QPointer<QWidget> &context, const QString &message, const QString &title, SnackBarType kind)
{
    if (context)
        showCustomTopSnackBar(context, message, title, kind);
}

} // namespace

StatementExport::Services StatementExport::defaults(DatabaseHelper &database, engine::Preferences &preferences)
{
    Services services;
    services.database = &database;
    services.preferences = &preferences;
    services.dates = &DateFormatPreferences::instance();
    services.generate = defaultStatementGenerator;
    services.chooseTarget = askWithPlatformDialog;
    StorageHealthService *health = &database.storageHealth();
    services.ensureStorageReady = [health](QWidget *context) { return storageDialogCheck(health, context); };
    services.writeFile = ReplacingFileWriter::writeNewFile;
    services.askAboutExistingFile = askWithKitDialog;
    services.fontsFolder = engine::FontLoader::bundledFontsFolder();
    services.productLogo = PdfPageFooter::kProductLogo;
    return services;
}

StatementExport::StatementExport(Services services) : m_services(std::move(services)) {}

QCoro::Task<bool> StatementExport::exportPDFBasedOnLanguage(engine::Rows orders, QWidget *context,
                                                            ColumnVisibility columns, bool markIncludedInStatement,
                                                            std::function<void(double)> onProgress,
                                                            bool saveToClientDocs)
{
    const QString language =
        m_services.preferences->getString(preference_keys::kSelectedLanguage).value_or(QStringLiteral("pl"));
    QPointer<QWidget> where(context);
    if (saveToClientDocs && !co_await m_services.ensureStorageReady(context))
        co_return false;
    co_return co_await exportWith(StatementTexts::forLanguage(language), std::move(orders), where, std::move(columns),
                                  markIncludedInStatement, std::move(onProgress), saveToClientDocs);
}

QCoro::Task<bool> StatementExport::exportWith(StatementTexts texts, engine::Rows orders, QWidget *context,
                                              ColumnVisibility columns, bool markIncludedInStatement,
                                              std::function<void(double)> onProgress, bool saveToClientDocs)
{
    QPointer<QWidget> where(context);
    DatabaseHelper &database = *m_services.database;
    try {
        const engine::Rows withTotals = co_await ordersWithTotalCost(std::move(orders));
        engine::Rows kept;
        for (const engine::Row &row : withTotals) {
            if (row.value(o::kIsDeleted).toInt() == 0)
                kept << row;
        }
        if (kept.isEmpty()) {
            notify(where, texts.noOrdersText, texts.noOrdersTitle, SnackBarType::info);
            co_return false;
        }

        StatementDocument document;
        document.boldFont = loadFont(StatementFonts::kBoldFontFile);
        document.regularFont = loadFont(StatementFonts::kRegularFontFile);
        document.picturesFont = StatementFonts::installedPicturesFace();

        engine::Rows rows = co_await ordersWithImages(std::move(kept));
        QList<std::pair<QDateTime, engine::Row>> dated;
        for (const engine::Row &row : rows)
            dated.append({orderDate(row), row});
        std::stable_sort(dated.begin(), dated.end(), [](const auto &a, const auto &b) { return a.first < b.first; });

        QList<qint64> ids;
        for (const auto &[date, row] : dated) {
            document.rows << statementRowOf(row);
            document.total += row.value(o::kTotalCost).toDouble();
            ids << row.value(o::kId).toLongLong();
        }
        DateFormatPreferences &dates = *m_services.dates;
        document.generatedDate = dates.format(engine::Clock::instance().now(), DatePatternStyle::date);
        document.productLogoSvg = loadLogo(texts);
        const QString dateRange = dates.format(dated.first().first, DatePatternStyle::date) + QStringLiteral(" - ") +
                                  dates.format(dated.last().first, DatePatternStyle::date);

        const engine::Row client = co_await database.orderQueries().getClientNameByOrderId(ids.first());
        const QString clientName = client.value(kClientName).toString();
        const QString clientFolder = client.value(kClientFolder).toString();
        document.userLogo = co_await loadUserLogo();
        // The name cannot reorder the title's own text (its date range) or carry a line break into it: a line break
        // is a blank, as the screens show the name.
        document.titleEnd = QStringLiteral(", ") + dateRange;
        document.title =
            texts.titlePrefix + UnicodeText::isolated(UnicodeText::onOneLine(clientName).trimmed()) + document.titleEnd;
        document.headerLabels = texts.headerLabels;
        document.columns = std::move(columns);
        document.generatedLabel = texts.generatedLabel;
        document.noneText = texts.noneText;
        document.totalLabel = texts.totalLabel;
        document.currencySuffix = texts.currencySuffix;

        const std::optional<QByteArray> bytes = co_await m_services.generate(std::move(document), onProgress);
        if (!bytes)
            fail(texts.generationFailure);

        if (!co_await savePdf(*bytes, where, texts, clientName, dateRange, clientFolder, saveToClientDocs))
            co_return false;
        if (markIncludedInStatement)
            co_await database.orders().markOrdersIncludedInStatement(ids);
        co_return true;
    } catch (const std::exception &error) {
        notify(where, texts.exportErrorText(errorText(error)), texts.exportErrorTitle, SnackBarType::error);
    }
    co_return false;
}

QCoro::Task<engine::Rows> StatementExport::ordersWithTotalCost(engine::Rows orders)
{
    OrderQueries &queries = m_services.database->orderQueries();
    std::vector<QCoro::Task<engine::Row>> lookups;
    for (engine::Row &row : orders)
        lookups.push_back(withTotalCost(queries, std::move(row)));
    co_return co_await awaitAll(std::move(lookups));
}

QCoro::Task<engine::Rows> StatementExport::ordersWithImages(engine::Rows orders)
{
    OrderQueries &queries = m_services.database->orderQueries();
    std::vector<QCoro::Task<engine::Row>> lookups;
    for (engine::Row &row : orders)
        lookups.push_back(withImages(queries, *m_services.dates, std::move(row)));
    co_return co_await awaitAll(std::move(lookups));
}

QByteArray StatementExport::loadLogo(const StatementTexts &texts) const
{
    QFile file(m_services.productLogo);
    if (!file.open(QIODevice::ReadOnly))
        fail(texts.logoFailurePrefix + m_services.productLogo + QStringLiteral(": ") + file.errorString());
    return file.readAll();
}

QByteArray StatementExport::loadFont(const QString &fileName) const
{
    return readFile(QDir(m_services.fontsFolder).filePath(fileName));
}

QCoro::Task<QByteArray> StatementExport::loadUserLogo()
{
    const std::optional<engine::Row> user = co_await m_services.database->settings().getUser();
    const QString path = user ? user->value(user_columns::kLogoPath).toString() : QString();
    if (path.isEmpty() || !QFileInfo::exists(path))
        co_return QByteArray();
    // Read as a picture file: a pipe or a device in the logo's place is refused instead of holding the export.
    engine::PictureFile logo(path);
    if (!logo.isOpen())
        throw FileSystemError(QStringLiteral("Cannot read the file"), path, -1,
                              QStringLiteral("not a picture file the program reads"));
    co_return logo.readAll();
}

QCoro::Task<bool> StatementExport::savePdf(QByteArray bytes, QPointer<QWidget> context, StatementTexts texts,
                                           QString clientName, QString dateRange, QString clientFolder,
                                           bool saveToClientDocs)
{
    const QString fileName = StatementFileName::build(texts.fileNamePrefix, clientName, dateRange);
    QString target;
    if (saveToClientDocs) {
        if (clientFolder.isEmpty()) {
            notify(context, texts.noClientFolderText, texts.saveErrorTitle, SnackBarType::error);
            co_return false;
        }
        QString root = co_await m_services.database->files().getConfiguredDirectoryPath();
        if (root.isEmpty())
            root = clientFolder;
        bool granted = !FileManager::startAccessingSecurityScopedResource(root).isEmpty();
        if (!granted && clientFolder != root)
            granted = !FileManager::startAccessingSecurityScopedResource(clientFolder).isEmpty();
        // A client folder that is not on the disk (moved, renamed, on a drive not connected, or never made for a
        // client of an older register) is not made here with a statement in it: only its _Docs folder is.
        if (granted && !QFileInfo(clientFolder).isDir()) {
            qWarning().noquote() << "The client's folder is not there:" << clientFolder;
            granted = false;
        }
        if (!granted) {
            notify(context, texts.noAccessText, texts.saveErrorTitle, SnackBarType::error);
            co_return false;
        }
        target = QDir(clientFolder).filePath(FileManager::kDocsFolder + u'/' + fileName);
    } else {
        const std::optional<QString> chosen =
            co_await m_services.chooseTarget(context, texts.saveDialogTitle, fileName);
        if (!chosen) {
            notify(context, texts.cancelledText, texts.cancelledTitle, SnackBarType::info);
            co_return false;
        }
        target = *chosen;
    }
    // A statement there may have been sent to the client already: it goes only when the user says so.
    const QFileInfo existing(target);
    if (existing.isFile() || existing.isSymLink()) {
        const QString keptName = firstFreeNumberedName(existing.absolutePath(), existing.fileName(), dateRange);
        const ExistingFileChoice choice =
            co_await m_services.askAboutExistingFile(context, existing.fileName(), keptName);
        if (choice == ExistingFileChoice::cancel) {
            notify(context, texts.cancelledText, texts.cancelledTitle, SnackBarType::info);
            co_return false;
        }
        if (choice == ExistingFileChoice::keepBoth)
            target = QDir(existing.absolutePath()).filePath(keptName);
    }
    const std::optional<QString> failure =
        co_await ReplacingFileWriter::write(m_services.writeFile, target, std::move(bytes));
    if (failure) {
        notify(context, texts.saveErrorText(*failure), texts.saveErrorTitle, SnackBarType::error);
        co_return false;
    }
    notify(context, texts.savedText(QDir::toNativeSeparators(target)), texts.savedTitle, SnackBarType::success);
    co_return true;
}

QCoro::Task<bool> exportPDFBasedOnLanguage(DatabaseHelper &database, engine::Preferences &preferences,
                                           engine::Rows orders, QWidget *context, ColumnVisibility columns,
                                           bool markIncludedInStatement, std::function<void(double)> onProgress,
                                           bool saveToClientDocs)
{
    StatementExport statement(StatementExport::defaults(database, preferences));
    co_return co_await statement.exportPDFBasedOnLanguage(std::move(orders), context, std::move(columns),
                                                          markIncludedInStatement, std::move(onProgress),
                                                          saveToClientDocs);
}

} // namespace quorvel::app
