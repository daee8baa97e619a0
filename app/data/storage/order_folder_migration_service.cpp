#include "app/data/storage/order_folder_migration_service.h"

#include "app/core/disk_work.h"
#include "app/core/stored_date_time.h"
#include "app/data/db/database_helper.h"
#include "app/data/storage/file_manager.h"
#include "app/data/storage/order_folder_migration_report.h"
#include "app/data/storage/order_folder_renamer.h"
#include "app/data/storage/path_guard.h"
#include "app/data/storage/storage_file_system.h"
#include "app/data/stores/order_columns.h"
#include "engine/time/clock.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QtConcurrentRun>

#include <qcoro/qcorofuture.h>

#include <algorithm>

namespace quorvel::app {

namespace {
namespace o = order_columns;
using Status = OrderFolderMigrationEntryStatus;

const QString kMissingOrderId = QStringLiteral("Missing order id.");
const QString kMissingPath = QStringLiteral("Missing order folder path in database.");
const QString kMissingMetadata = QStringLiteral("Missing order metadata to build folder name.");
const QString kInvalidDate = QStringLiteral("Invalid order date format.");
const QString kEmptyName = QStringLiteral("New folder name is empty.");
const QString kCollision = QStringLiteral("Target folder name collides with another order.");
const QString kMissingData = QStringLiteral("Missing data during migration.");
const QString kRenamed = QStringLiteral("Renamed successfully.");
const QString kRenameFailed = QStringLiteral("Failed to rename folder: ");
const QString kNoOrderRow = QStringLiteral("the order is no longer in the database");
// Progress is passed on to the UI thread after this many folders (and after the last).
constexpr int kProgressStep = 25;

std::optional<qint64> integerOf(const QVariant &value)
{
    if (value.isNull())
        return std::nullopt;
    bool ok = false;
    const qint64 number = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

QString parentFolderOf(const QString &folder)
{
    return QFileInfo(folder).absolutePath();
}

// What the plan knows of one order before the disk is asked: rules that need no disk, and the new name.
OrderFolderCandidate candidateOf(const engine::Row &row, const OrderFolderFormat &format)
{
    OrderFolderCandidate candidate;
    OrderFolderMigrationEntry &entry = candidate.entry;
    entry.orderId = integerOf(row.value(o::kId));
    entry.orderNumber = integerOf(row.value(o::kNumber));
    entry.clientName = row.value(o::kClientName).toString();
    entry.currentPath = row.value(o::kFolderPath).toString();
    if (!entry.currentPath.isEmpty()) {
        candidate.workFolder = QDir::cleanPath(entry.currentPath);
        candidate.orderFolder = parentFolderOf(candidate.workFolder);
        entry.currentFolderName = QFileInfo(candidate.orderFolder).fileName();
    }
    if (!entry.orderId) {
        entry.status = Status::error;
        entry.message = kMissingOrderId;
        candidate.decided = true;
        return candidate;
    }
    if (entry.currentPath.isEmpty()) {
        entry.status = Status::error;
        entry.message = kMissingPath;
        candidate.decided = true;
        return candidate;
    }
    const QVariant date = row.value(o::kOrderDate);
    if (entry.clientName.isEmpty() || !entry.orderNumber || date.isNull()) {
        candidate.laterError = kMissingMetadata;
        return candidate;
    }
    const std::optional<StoredDateTime> orderDate = StoredDateTime::parse(date);
    if (!orderDate) {
        candidate.laterError = kInvalidDate;
        return candidate;
    }
    const QString built = format.buildName(entry.clientName, row.value(o::kDescription).toString(),
                                           orderDate->instant(), QString::number(*entry.orderNumber));
    if (built.isEmpty()) {
        candidate.laterError = kEmptyName;
        return candidate;
    }
    // The name as order creation would make the folder: one folder name, never a device name.
    try {
        candidate.newName = PathGuard::component(built, QStringLiteral("the order"));
    } catch (const FileSystemError &error) {
        candidate.laterError = error.message();
        return candidate;
    }
    candidate.newPath = parentFolderOf(candidate.orderFolder) + QLatin1Char('/') + candidate.newName;
    return candidate;
}

QList<OrderFolderCandidate> candidatesOf(const engine::Rows &rows, const OrderFolderFormat &format)
{
    QList<OrderFolderCandidate> candidates;
    candidates.reserve(rows.size());
    for (const engine::Row &row : rows)
        candidates.append(candidateOf(row, format));
    return candidates;
}

OrderFolderMigrationIssue issueOf(const OrderFolderMigrationEntry &entry)
{
    OrderFolderMigrationIssue issue;
    issue.orderNumber = entry.orderNumber;
    issue.message = entry.message;
    return issue;
}

// The entries, an issue per error in their order, then the collisions of ready entries and the counts.
OrderFolderMigrationPlan planOf(const QList<OrderFolderCandidate> &candidates)
{
    OrderFolderMigrationPlan plan;
    plan.entries.reserve(candidates.size());
    for (const OrderFolderCandidate &candidate : candidates) {
        plan.entries.append(candidate.entry);
        if (candidate.entry.status == Status::error)
            plan.issues.append(issueOf(candidate.entry));
    }
    QHash<QString, QList<int>> byTarget;
    for (int index = 0; index < plan.entries.size(); ++index)
        if (plan.entries.at(index).status == Status::ready)
            byTarget[plan.entries.at(index).newFolderPath].append(index);
    QList<int> colliding;
    for (const QList<int> &group : std::as_const(byTarget))
        if (group.size() > 1)
            colliding += group;
    std::sort(colliding.begin(), colliding.end());
    for (const int index : colliding) {
        OrderFolderMigrationEntry &entry = plan.entries[index];
        entry.status = Status::error;
        entry.message = kCollision;
        plan.issues.append(issueOf(entry));
    }
    for (const OrderFolderMigrationEntry &entry : std::as_const(plan.entries)) {
        plan.readyCount += entry.status == Status::ready ? 1 : 0;
        plan.skippedCount += entry.status == Status::skipped ? 1 : 0;
        plan.errorCount += entry.status == Status::error ? 1 : 0;
    }
    return plan;
}

QFuture<QList<OrderFolderCandidate>> checkLater(const OrderFolderRenamer &renamer,
                                                const QList<OrderFolderCandidate> &candidates, const QDateTime &now)
{
    return QtConcurrent::run(diskWorkPool(), [renamer, candidates, now] { return renamer.check(candidates, now); });
}

// Passes the count of renamed folders to the UI thread every kProgressStep folders and after the last.
std::function<void(int)> progressRelay(const OrderFolderMigrationService::Progress &progress, int total)
{
    if (!progress)
        return {};
    QObject *receiver = QCoreApplication::instance();
    return [progress, total, receiver](int done) {
        if (done % kProgressStep != 0 && done != total)
            return;
        QMetaObject::invokeMethod(
            receiver, [progress, done, total] { progress(done, total); }, Qt::QueuedConnection);
    };
}

QFuture<OrderFolderMoves> listLater(const OrderFolderRenamer &renamer, const QList<OrderFolderMove> &moves)
{
    return QtConcurrent::run(diskWorkPool(), [renamer, moves] { return renamer.list(moves); });
}

QFuture<OrderFolderMoves> renameLater(const OrderFolderRenamer &renamer, const OrderFolderMoves &made,
                                      const std::function<void(int)> &onMoved)
{
    return QtConcurrent::run(diskWorkPool(), [renamer, made, onMoved] { return renamer.rename(made, onMoved); });
}

QFuture<OrderFolderMoves> settleLater(const OrderFolderRenamer &renamer, const OrderFolderMoves &made)
{
    return QtConcurrent::run(diskWorkPool(), [renamer, made] { return renamer.settle(made); });
}

QFuture<FolderRenameRecovery> recoverLater(const std::shared_ptr<StorageFileSystem> &disk, const QString &journalPath,
                                           const QHash<qint64, QString> &storedPaths, const QString &catalog)
{
    return QtConcurrent::run(diskWorkPool(), [disk, journalPath, storedPaths, catalog] {
        return FolderRenameJournal(journalPath).recover(*disk, storedPaths, catalog);
    });
}

QFuture<void> rewriteJournalLater(const QString &journalPath, const QList<PendingFolderRename> &pending)
{
    return QtConcurrent::run(diskWorkPool(),
                             [journalPath, pending] { FolderRenameJournal(journalPath).write(pending); });
}

QFuture<std::optional<QString>> writeReportLater(const QString &catalog,
                                                 const QList<OrderFolderMigrationEntry> &entries, const QDateTime &now)
{
    return QtConcurrent::run(
        diskWorkPool(), [catalog, entries, now] { return OrderFolderMigrationReport::write(catalog, entries, now); });
}

QHash<qint64, QString> storedPathsOf(const engine::Rows &rows)
{
    QHash<qint64, QString> paths;
    paths.reserve(rows.size());
    for (const engine::Row &row : rows)
        paths.insert(row.value(o::kId).toLongLong(), row.value(o::kFolderPath).toString());
    return paths;
}

// The ready entries as moves: the order folder beside itself under its new name, and the work folder inside it.
QList<OrderFolderMove> movesOf(OrderFolderMigrationResult &result)
{
    QList<OrderFolderMove> moves;
    for (int index = 0; index < result.entries.size(); ++index) {
        OrderFolderMigrationEntry &entry = result.entries[index];
        if (entry.status == Status::skipped) {
            ++result.skippedCount;
        } else if (entry.status == Status::ready && (!entry.orderId || entry.currentPath.isEmpty())) {
            entry.status = Status::failed;
            entry.message = kMissingData;
            result.issues.append(issueOf(entry));
            ++result.failedCount;
        } else if (entry.status == Status::ready) {
            OrderFolderMove move;
            move.entryIndex = index;
            move.orderId = *entry.orderId;
            move.oldWorkFolder = QDir::cleanPath(entry.currentPath);
            move.rename.orderId = entry.orderId;
            move.rename.from = parentFolderOf(move.oldWorkFolder);
            move.rename.to = entry.newFolderPath;
            move.newWorkFolder = entry.newFolderPath + QLatin1Char('/') + QFileInfo(move.oldWorkFolder).fileName();
            moves.append(move);
        } else {
            ++result.failedCount;
        }
    }
    return moves;
}

QList<std::pair<qint64, QString>> newPathsOf(const QList<OrderFolderMove> &moves)
{
    QList<std::pair<qint64, QString>> paths;
    for (const OrderFolderMove &move : moves)
        if (move.allowed)
            paths.append(std::make_pair(move.orderId, move.newWorkFolder));
    return paths;
}

// The moves whose new path the database holds while their folder kept its old name: their old path goes back.
QList<std::pair<qint64, QString>> pathsToTakeBack(const QList<OrderFolderMove> &moves)
{
    QList<std::pair<qint64, QString>> paths;
    for (const OrderFolderMove &move : moves)
        if (move.stored && !move.renamed)
            paths.append(std::make_pair(move.orderId, move.oldWorkFolder));
    return paths;
}

engine::Row folderPathRow(qint64 orderId, const QString &workFolder)
{
    engine::Row row;
    row.insert(o::kId, orderId);
    row.insert(o::kFolderPath, workFolder);
    return row;
}

// The new paths went in together: each allowed move is stored unless its order row is gone.
void markStored(QList<OrderFolderMove> &moves, const QList<qint64> &missing)
{
    const QSet<qint64> gone(missing.cbegin(), missing.cend());
    for (OrderFolderMove &move : moves) {
        if (!move.allowed)
            continue;
        move.stored = !gone.contains(move.orderId);
        if (!move.stored && !move.error)
            move.error = kNoOrderRow;
    }
}

void markTakenBack(QList<OrderFolderMove> &moves, bool takenBack)
{
    for (OrderFolderMove &move : moves) {
        if (!move.stored || move.renamed)
            continue;
        if (takenBack)
            move.stored = false;
        else
            move.stranded = true;
    }
}

QString strandedNote(const OrderFolderMove &move)
{
    if (move.renamed)
        return QStringLiteral(". The folder could not be renamed back: it keeps the name %1, which the database takes "
                              "at the next start.")
            .arg(move.rename.to);
    return QStringLiteral(". The database could not take back the path of %1: it does so at the next start.")
        .arg(move.rename.from);
}

// The outcome of every move in its entry, with an issue for each that failed.
void finish(OrderFolderMigrationResult &result, const QList<OrderFolderMove> &moves)
{
    for (const OrderFolderMove &move : moves) {
        OrderFolderMigrationEntry &entry = result.entries[move.entryIndex];
        if (move.renamed && move.stored) {
            entry.status = Status::renamed;
            entry.message = kRenamed;
            ++result.renamedCount;
            continue;
        }
        entry.status = Status::failed;
        entry.message = kRenameFailed + move.error.value_or(QString());
        if (move.stranded)
            entry.message += strandedNote(move);
        result.issues.append(issueOf(entry));
        ++result.failedCount;
    }
}
} // namespace

OrderFolderMigrationService::OrderFolderMigrationService(DatabaseHelper &database,
                                                         std::shared_ptr<StorageFileSystem> disk)
    : m_database(database), m_disk(disk ? std::move(disk) : StorageFileSystem::system())
{
}

QString OrderFolderMigrationService::journalPathFor(const QString &databaseFile)
{
    return QFileInfo(databaseFile).absoluteDir().filePath(FolderRenameJournal::kFileName);
}

QCoro::Task<QString> OrderFolderMigrationService::catalogOrNone()
{
    try {
        co_return co_await m_database.files().catalogFolder();
    } catch (const FileSystemError &error) {
        qWarning("[OrderFolderMigrationService] no orders catalog: %s", qPrintable(error.text()));
    }
    co_return QString();
}

QCoro::Task<QList<PendingFolderRename>> OrderFolderMigrationService::recoverInterruptedRenames()
{
    const QString journalPath = journalPathFor(m_database.databaseFilePath());
    if (!QFile::exists(journalPath))
        co_return QList<PendingFolderRename>();
    try {
        const engine::Rows rows = co_await m_database.orderQueries().getAllOrderFolders();
        const QHash<qint64, QString> storedPaths = storedPathsOf(rows);
        const QString catalog = co_await catalogOrNone();
        const QFuture<FolderRenameRecovery> working = recoverLater(m_disk, journalPath, storedPaths, catalog);
        const FolderRenameRecovery recovery = co_await working;
        QList<PendingFolderRename> pending = recovery.unresolved;
        if (!recovery.paths.isEmpty()) {
            try {
                co_await m_database.orders().updateOrderFolderPaths(recovery.paths);
                qInfo("[OrderFolderMigrationService] %d order folder paths follow their folders again",
                      int(recovery.paths.size()));
            } catch (const std::exception &error) {
                qWarning("[OrderFolderMigrationService] folder paths not stored: %s", error.what());
                pending += recovery.settled;
            }
        }
        const QFuture<void> rewriting = rewriteJournalLater(journalPath, pending);
        co_await rewriting;
        co_return pending;
    } catch (const std::exception &error) {
        qWarning("[OrderFolderMigrationService] interrupted renames not recovered: %s", error.what());
    }
    co_return QList<PendingFolderRename>();
}

QCoro::Task<OrderFolderMigrationPlan> OrderFolderMigrationService::analyze(OrderFolderFormat format)
{
    co_await recoverInterruptedRenames();
    const engine::Rows rows = co_await m_database.orderQueries().getOrdersForFolderMigration();
    const QString catalog = co_await catalogOrNone();
    const QList<OrderFolderCandidate> candidates = candidatesOf(rows, format);
    const OrderFolderRenamer renamer(m_disk, journalPathFor(m_database.databaseFilePath()), catalog);
    const QDateTime now = engine::Clock::instance().now();
    const QFuture<QList<OrderFolderCandidate>> work = checkLater(renamer, candidates, now);
    const QList<OrderFolderCandidate> checked = co_await work;
    co_return planOf(checked);
}

QCoro::Task<OrderFolderMigrationResult> OrderFolderMigrationService::migrate(OrderFolderMigrationPlan plan,
                                                                             Progress progress)
{
    OrderFolderMigrationResult result;
    result.entries = plan.entries;
    result.issues = plan.issues;
    const QList<OrderFolderMove> planned = movesOf(result);
    const QString catalog = co_await catalogOrNone();
    const OrderFolderRenamer renamer(m_disk, journalPathFor(m_database.databaseFilePath()), catalog);

    // Listed first; then the folders are renamed while the database takes their new paths. Until both are done the
    // journal lets a start after a crash bring the two to agree, whichever got further.
    const QFuture<OrderFolderMoves> listing = listLater(renamer, planned);
    OrderFolderMoves made = co_await listing;
    const std::function<void(int)> relay = progressRelay(progress, int(planned.size()));
    const QFuture<OrderFolderMoves> renaming = renameLater(renamer, made, relay);
    const QList<std::pair<qint64, QString>> paths = newPathsOf(made.moves);
    std::optional<QList<qint64>> missing;
    if (!paths.isEmpty()) {
        try {
            missing = co_await m_database.orders().updateOrderFolderPaths(paths);
        } catch (const std::exception &error) {
            qWarning("[OrderFolderMigrationService] storing the new paths together failed: %s", error.what());
        }
    }
    made = co_await renaming;
    QList<OrderFolderMove> &moves = made.moves;

    if (missing) {
        markStored(moves, *missing);
    } else {
        // Together they failed: each renamed folder's path on its own, so that one order's trouble stays its own.
        for (OrderFolderMove &move : moves) {
            if (!move.renamed)
                continue;
            const engine::Row row = folderPathRow(move.orderId, move.newWorkFolder);
            try {
                move.stored = co_await m_database.orders().update(row) > 0;
                if (!move.stored)
                    move.error = kNoOrderRow;
            } catch (const std::exception &error) {
                move.error = QString::fromUtf8(error.what());
            }
        }
    }
    // A folder that kept its name while its new path was stored: the database takes the old path back.
    const QList<std::pair<qint64, QString>> takeBack = pathsToTakeBack(moves);
    if (!takeBack.isEmpty()) {
        bool takenBack = false;
        try {
            co_await m_database.orders().updateOrderFolderPaths(takeBack);
            takenBack = true;
        } catch (const std::exception &error) {
            qWarning("[OrderFolderMigrationService] old paths not taken back: %s", error.what());
        }
        markTakenBack(moves, takenBack);
    }
    // A folder renamed while its new path was not stored goes back.
    const QFuture<OrderFolderMoves> settling = settleLater(renamer, made);
    made = co_await settling;
    finish(result, made.moves);

    const QDateTime now = engine::Clock::instance().now();
    const QFuture<std::optional<QString>> writing = writeReportLater(catalog, result.entries, now);
    result.reportPath = co_await writing;
    co_return result;
}

} // namespace quorvel::app
