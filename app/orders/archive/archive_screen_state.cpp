#include "app/orders/archive/archive_screen_state.h"

#include "app/core/disk_work.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/storage_health_service.h"
#include "app/data/stores/order_columns.h"
#include "app/l10n/s.h"
#include "app/storage_health/storage_issue_dialog.h"
#include "app/ui/snack/custom_top_snack_bar.h"
#include "app/ui/state/flag_notifier.h"
#include "app/ui/state/real_notifier.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QWidget>
#include <QtConcurrentRun>

#include <cerrno>
#include <cstring>
#include <dirent.h>

namespace quorvel::app {

namespace {
namespace o = order_columns;

// Whether the catalog is there and can be read, as found before the check and when the check meets a missing folder.
struct CatalogCheck {
    std::optional<QString> catalog;
    std::optional<StorageHealthResult> problem;
};

// The futures are made outside the coroutines: GCC 12 miscompiles lambdas next to a co_await.
QFuture<StorageHealthResult> inspectLater(const QString &catalog)
{
    return QtConcurrent::run(diskWorkPool(), [catalog] { return ArchiveScreenState::inspectCatalog(catalog); });
}

QFuture<ArchiveScreenState::FolderLookup> lookUpLater(const QVariant &folderPath, const QString &catalog)
{
    return QtConcurrent::run(diskWorkPool(),
                             [folderPath, catalog] { return ArchiveScreenState::lookUpFolder(folderPath, catalog); });
}

StorageHealthResult result(StorageHealthState state, const QString &path, const std::optional<QString> &message)
{
    StorageHealthResult made;
    made.state = state;
    made.path = path;
    made.message = message;
    return made;
}

StorageHealthResult timedOut(const QString &catalog)
{
    return result(StorageHealthState::timeout, catalog, std::nullopt);
}

CatalogCheck stoppedBy(const StorageHealthResult &problem)
{
    CatalogCheck check;
    check.problem = problem;
    return check;
}

CatalogCheck readyAt(const QString &catalog)
{
    CatalogCheck check;
    check.catalog = catalog;
    return check;
}

engine::Row orderUpdate(const engine::Row &order, bool folderExists)
{
    engine::Row values = ArchiveScreenState::archiveValues(order.value(o::kFolderPath), folderExists);
    values.insert(o::kId, order.value(o::kId));
    return values;
}

// The catalog when it exists, can be listed and passes the storage probe. It is looked at before the probe because
// the probe makes a missing catalog folder: on an empty mount point that would hide a drive that is not plugged in.
QCoro::Task<CatalogCheck> reachableCatalog(FileManager &files, StorageHealthService &health)
{
    QString catalog;
    std::optional<StorageHealthResult> unnamed;
    try {
        catalog = co_await files.catalogFolder();
    } catch (const FileSystemError &error) {
        unnamed = result(StorageHealthService::mapFileSystemException(error), error.path(), error.text());
    }
    if (unnamed)
        co_return stoppedBy(*unnamed);
    const std::optional<StorageHealthResult> found =
        co_await awaitWithin(inspectLater(catalog), StorageHealthService::kProbeTimeout);
    if (!found)
        co_return stoppedBy(timedOut(catalog));
    if (found->state != StorageHealthState::ok)
        co_return stoppedBy(*found);
    const StorageHealthResult probe = co_await health.ensureHealthy(false);
    if (probe.state != StorageHealthState::ok)
        co_return stoppedBy(probe);
    co_return readyAt(catalog);
}

// The catalog's problem when a missing folder came with a catalog that cannot be read (or a read that hung).
std::optional<StorageHealthResult> catalogLost(const std::optional<ArchiveScreenState::FolderLookup> &found,
                                               const QString &catalog)
{
    if (!found)
        return timedOut(catalog);
    if (!found->folderExists && found->catalog.state != StorageHealthState::ok)
        return found->catalog;
    return std::nullopt;
}

} // namespace

ArchiveScreenState::ArchiveScreenState(DatabaseHelper &database, FlagNotifier *busy, RealNotifier *progress,
                                       QWidget *context, QObject *parent)
    : QObject(parent), m_database(database), m_busy(busy), m_progressValue(progress), m_context(context)
{
}

engine::Row ArchiveScreenState::archiveValues(const QVariant &folderPath, bool folderExists)
{
    const bool hasPath = !folderPath.isNull() && !folderPath.toString().isEmpty();
    engine::Row values;
    if (hasPath && folderExists) {
        values.insert(o::kIsFinish, 0);
        return values;
    }
    values.insert(o::kIsFinish, 1);
    values.insert(o::kIsClosed, 1);
    return values;
}

StorageHealthResult ArchiveScreenState::inspectCatalog(const QString &catalog)
{
    DIR *listing = ::opendir(QFile::encodeName(catalog).constData());
    if (listing) {
        ::closedir(listing);
        return result(StorageHealthState::ok, catalog, std::nullopt);
    }
    const int code = errno;
    const QString reason = QString::fromLocal8Bit(std::strerror(code));
    switch (code) {
    case ENOENT:
    case ENOTDIR:
        return result(StorageHealthState::noDirectory, catalog, reason);
    case EACCES:
    case EPERM:
        return result(StorageHealthState::noAccess, catalog, reason);
    default:
        return result(StorageHealthState::error, catalog, reason);
    }
}

ArchiveScreenState::FolderLookup ArchiveScreenState::lookUpFolder(const QVariant &folderPath, const QString &catalog)
{
    FolderLookup found;
    found.catalog.state = StorageHealthState::ok;
    const QString path = folderPath.isNull() ? QString() : folderPath.toString();
    if (path.isEmpty())
        return found;
    found.folderExists = QFileInfo(path).isDir();
    if (!found.folderExists)
        found.catalog = inspectCatalog(catalog);
    return found;
}

QCoro::Task<> ArchiveScreenState::checkAndMarkArchivedOrders()
{
    if (m_running)
        co_return;
    QPointer<ArchiveScreenState> self(this);
    begin();
    Outcome outcome = Outcome::gone;
    std::exception_ptr failure;
    try {
        outcome = co_await run();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) {
        if (failure)
            std::rethrow_exception(failure);
        co_return;
    }
    // Whatever ended the run, the dialog's buttons work again.
    finish();
    if (failure)
        std::rethrow_exception(failure);
    if (outcome == Outcome::stopped) {
        co_await explainProblem();
    } else if (outcome == Outcome::done && m_context) {
        const S s = S::current();
        showCustomTopSnackBar(m_context.data(), s.operacjaUdana(), s.sukces(), SnackBarType::success);
    }
}

QCoro::Task<ArchiveScreenState::Outcome> ArchiveScreenState::run()
{
    QPointer<ArchiveScreenState> self(this);
    const CatalogCheck check = co_await reachableCatalog(m_database.files(), m_database.storageHealth());
    if (!self)
        co_return Outcome::gone;
    if (!check.catalog) {
        m_problem = check.problem;
        co_return Outcome::stopped;
    }
    const QString catalog = *check.catalog;
    const engine::Rows orders = co_await m_database.orderQueries().getAllOrderFolders();
    if (!self)
        co_return Outcome::gone;
    if (orders.isEmpty())
        co_return Outcome::noOrders;

    const int count = int(orders.size());
    for (int i = 0; i < count; ++i) {
        const engine::Row order = orders.at(i);
        const std::optional<FolderLookup> found = co_await awaitWithin(
            lookUpLater(order.value(o::kFolderPath), catalog), StorageHealthService::kProbeTimeout);
        if (!self)
            co_return Outcome::gone;
        // A drive unplugged during the check: the orders not done yet stay as they are.
        const std::optional<StorageHealthResult> lost = catalogLost(found, catalog);
        if (lost) {
            m_problem = lost;
            co_return Outcome::stopped;
        }
        const engine::Row values = orderUpdate(order, found->folderExists);
        co_await m_database.orders().update(values);
        if (!self)
            co_return Outcome::gone;
        m_progress = double(i + 1) / count;
        emit changed();
        if (m_progressValue)
            m_progressValue->setValue(m_progress);
    }
    co_return Outcome::done;
}

void ArchiveScreenState::begin()
{
    m_running = true;
    m_progress = 0.0;
    m_problem.reset();
    emit changed();
    if (m_busy)
        m_busy->setValue(true);
    if (m_progressValue)
        m_progressValue->setValue(0.0);
}

void ArchiveScreenState::finish()
{
    m_running = false;
    emit changed();
    if (m_busy)
        m_busy->setValue(false);
}

QCoro::Task<> ArchiveScreenState::explainProblem()
{
    if (!m_problem)
        co_return;
    const StorageHealthResult problem = *m_problem;
    qWarning() << "[ArchiveScreen] check stopped, the orders catalog cannot be reached:"
               << problem.path.value_or(QString());
    if (m_context && m_context->isVisible())
        co_await showStorageIssueDialog(m_context.data(), problem);
}

} // namespace quorvel::app
