#include "app/orders/folders/correction_folders.h"

#include "app/core/disk_work.h"
#include "app/core/unicode_text.h"
#include "app/data/db/date_format_preferences.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/file_system_error_text.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/storage/storage_health_service.h"
#include "app/l10n/s.h"
#include "app/orders/folders/order_folder_availability.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "engine/time/clock.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QWidget>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

namespace quorvel::app {

namespace {
const QString kForbidden = QStringLiteral("\\/:\"*?<>|");

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

CorrectionFolders::Result failed(CorrectionFolders::Status status)
{
    return {status, QString()};
}

CorrectionFolders::Result made(const QString &path)
{
    return {CorrectionFolders::Status::success, path, QString()};
}

// Makes the folder on a disk worker; the error when it could not. Handed to the pool outside any coroutine body.
QFuture<std::optional<FileSystemError>> makeRevisionFolderLater(std::shared_ptr<StorageFileSystem> disk, QString path)
{
    return QtConcurrent::run(diskWorkPool(), [disk, path]() -> std::optional<FileSystemError> {
        try {
            disk->createFolder(path);
        } catch (const FileSystemError &error) {
            return error;
        } catch (const std::exception &error) {
            return FileSystemError(QString::fromLocal8Bit(error.what()), path);
        }
        return std::nullopt;
    });
}
} // namespace

CorrectionFolders::CorrectionFolders(OrderFolderAvailability &folders, StorageHealthService &storage,
                                     const DateFormatPreferences &dates, QObject *parent)
    : QObject(parent), m_folders(folders), m_storage(storage), m_dates(dates)
{
}

QString CorrectionFolders::localizedCorrectionFolderName(const QString &languageCode)
{
    // The language alone, in its current form ("iw" and "he" name one language, as QLocale knows).
    const QString language = QLocale(languageCode).name().section(u'_', 0, 0).toLower();
    if (language == QLatin1String("pl"))
        return QStringLiteral("_Poprawki");
    if (language == QLatin1String("de"))
        return QStringLiteral("_Korrekturen");
    if (language == QLatin1String("es"))
        return QStringLiteral("_Revisiones");
    if (language == QLatin1String("fr"))
        return QStringLiteral("_Corrections");
    return QStringLiteral("_Revisions");
}

QString CorrectionFolders::sanitizeFolderSegment(const QString &text)
{
    QString clean = text;
    for (QChar &c : clean)
        if (kForbidden.contains(c))
            c = u'-';
    return clean;
}

QString CorrectionFolders::buildCorrectionFolderName(const QDateTime &now, const QString &languageCode) const
{
    return localizedCorrectionFolderName(languageCode) + u'_' +
           sanitizeFolderSegment(m_dates.format(now, DatePatternStyle::date)) + u'_' + twoDigits(now.time().hour()) +
           u'-' + twoDigits(now.time().minute());
}

QString CorrectionFolders::ensureUniqueCorrectionFolderPath(const QString &parent, const QString &name)
{
    const QDir folder(parent);
    QString candidate = folder.filePath(name);
    for (int n = 1; QFileInfo(candidate).isDir(); ++n)
        candidate = folder.filePath(name + u'_' + QString::number(n));
    return candidate;
}

QCoro::Task<CorrectionFolders::Result>
CorrectionFolders::createCorrectionFolderForOrder(std::shared_ptr<OrderEntry> order, QWidget *context)
{
    QPointer<QWidget> where(context);
    // The screen that owns this may close while a dialog or the disk is awaited.
    const QPointer<CorrectionFolders> self(this);
    if (!(co_await ensureStorageReadyOrDialog(m_storage, where)) || !self)
        co_return failed(Status::failure);
    try {
        const std::optional<QString> work = co_await m_folders.ensureOrderDirectoryAvailable(order);
        if (!self)
            co_return failed(Status::failure);
        if (!work || !QFileInfo(*work).isDir())
            co_return failed(Status::missingDirectory);
        const QString orderFolder = QFileInfo(QDir::cleanPath(*work)).path();
        if (!QFileInfo(orderFolder).isDir())
            co_return failed(Status::failure);
        const QString name = buildCorrectionFolderName(engine::Clock::instance().now(), QLocale().name());
        const QString path = ensureUniqueCorrectionFolderPath(orderFolder, name);
        const std::optional<FileSystemError> refused = co_await makeRevisionFolderLater(m_storage.fileSystem(), path);
        if (refused) {
            qWarning().noquote() << "The revision folder could not be made:" << path << refused->text();
            co_return Result{Status::failure, path, FileSystemErrorText::causeOf(*refused)};
        }
        co_return made(path);
    } catch (const std::exception &error) {
        qWarning().noquote() << "The revision folder could not be made:" << error.what();
        co_return failed(Status::failure);
    }
}

QCoro::Task<std::optional<QString>> CorrectionFolders::ensureCorrectionFolderReady(std::shared_ptr<OrderEntry> order,
                                                                                   QWidget *context)
{
    QPointer<QWidget> where(context);
    const Result result = co_await createCorrectionFolderForOrder(order, context);
    if (result.status == Status::success)
        co_return result.path;
    if (where) {
        const S s = S::current();
        QString message = s.drop_files_general_error_message();
        if (result.status == Status::missingDirectory)
            message = s.drop_files_order_folder_missing_message();
        else if (!result.cause.isEmpty())
            message = s.add_revision_folder_error(UnicodeText::shownIsolated(QFileInfo(result.path).fileName()),
                                                  result.cause);
        showCustomTopSnackBar(where, message, s.drop_files_error_title(), SnackBarType::error);
    }
    co_return std::nullopt;
}

} // namespace quorvel::app
