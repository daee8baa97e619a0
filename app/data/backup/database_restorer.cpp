#include "app/data/backup/database_restorer.h"

#include "app/core/disk_work.h"
#include "app/core/unreachable_link.h"
#include "app/data/backup/backup_encryption_service.h"
#include "app/data/backup/backup_error.h"
#include "app/data/backup/backup_files.h"
#include "app/data/backup/backup_service.h"
#include "app/data/backup/database_file_validator.h"
#include "app/data/backup/durable_files.h"
#include "app/data/backup/open_files.h"
#include "app/data/backup/owned_file_copy.h"
#include "app/data/db/database_helper.h"
#include "app/data/db/database_schema.h"
#include "engine/platform/long_work.h"
#include "engine/time/clock.h"
#include "engine/time/one_shot_timer.h"

#include <QDir>
#include <QFile>
#include <QPromise>
#include <QSet>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <qcoro/qcorofuture.h>
#include <qcoro/qcorothread.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace quorvel::app {

namespace {

DatabaseRecoveryInfo nothingRestored()
{
    return DatabaseRecoveryInfo{};
}

DatabaseRecoveryInfo restoredFrom(const QDateTime &date, const QString &file, bool datedAfterNow)
{
    DatabaseRecoveryInfo info;
    info.restored = true;
    info.backupDate = date;
    info.restoredFile = file;
    info.datedAfterNow = datedAfterNow;
    return info;
}

bool anyCompanion(const QString &databasePath)
{
    for (const QString &path : DurableFiles::companions(databasePath)) {
        if (QFileInfo::exists(path))
            return true;
    }
    return false;
}

QString freeArchiveName(const QString &databasePath, const QDateTime &now)
{
    const QString base =
        databasePath + QStringLiteral(".corrupt_") + now.toLocalTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString name = base;
    for (int n = 1; QFileInfo::exists(name) || QFileInfo(name).isSymLink(); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

bool moveFile(const QString &from, const QString &to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

// The file set aside goes back to its name, with its journal files, when nothing may take its place yet.
void putDamagedFileBack(const QString &archive, const QString &databasePath)
{
    if (QFileInfo::exists(databasePath) || QFileInfo(databasePath).isSymLink() || !moveFile(archive, databasePath)) {
        qWarning("[DatabaseHelper] The damaged database stays at %s", qUtf8Printable(archive));
        return;
    }
    const QStringList archived = DurableFiles::companions(archive);
    const QStringList companions = DurableFiles::companions(databasePath);
    for (qsizetype i = 0; i < archived.size(); ++i) {
        if (QFileInfo::exists(archived.at(i)) && !QFileInfo::exists(companions.at(i)))
            moveFile(archived.at(i), companions.at(i));
    }
    qInfo("[DatabaseHelper] The damaged database is back at %s until its backups can be read",
          qUtf8Printable(databasePath));
}

void readWhole(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    while (!QThread::currentThread()->isInterruptionRequested() && file.read(buffer.data(), buffer.size()) > 0) {
    }
}

// Stops the reading before the thread goes, when its waiter goes first.
struct StopReading {
    void operator()(QThread *reader) const
    {
        reader->requestInterruption();
        reader->wait();
        delete reader;
    }
};
using Reader = std::unique_ptr<QThread, StopReading>;

// A thread of its own: idle priority cannot be given back, so it is never a pooled one. It waits for every other
// thread of the machine that has work.
Reader startReading(const QString &path)
{
    Reader reader(QThread::create(&readWhole, path));
    reader->start(QThread::IdlePriority);
    return reader;
}

// Waits on the process's timer source.
QCoro::Task<> pauseFor(std::chrono::milliseconds delay)
{
    auto over = std::make_shared<QPromise<void>>();
    over->start();
    engine::OneShotTimer timer;
    timer.start(delay, [over] { over->finish(); });
    co_await over->future();
}

QString describe(const std::optional<DatabaseSchema::Layout> &layout)
{
    if (!layout)
        return QStringLiteral("not a readable database");
    return *layout == DatabaseSchema::Layout::foreign ? QStringLiteral("it holds the tables of another program")
                                                      : QStringLiteral("it holds no tables");
}

} // namespace

DatabaseRestorer::DatabaseRestorer(DatabaseHelper &helper, BackupService &backups)
    : m_helper(helper), m_backups(backups)
{
}

QCoro::Task<std::optional<DatabaseRecoveryInfo>> DatabaseRestorer::ensureDatabaseIntegrity()
{
    if (const int stale = PrivateTempFolder::removeStale())
        qInfo("[DatabaseHelper] Removed %d temporary backup folder(s) left by an earlier run", stale);
    const QString databasePath = m_helper.databaseFilePath();
    // A link to a drive that is not there is no missing file: nothing is made or restored through it or over it, not
    // even the data folder's lock.
    throwWhenOutOfReach(databasePath);
    // Before anything looks at the file: a second copy of the program must not set aside or replace the file the
    // first one is writing.
    co_await claimDataFolder(databasePath);
    const bool exists = QFileInfo::exists(databasePath);
    try {
        const BackupLock::Guard guard = co_await m_backups.lock().acquire();
        if (QFileInfo(databasePath).isDir()) {
            // Not a database file of ours: left alone, and nothing is put over it.
            qWarning("[DatabaseHelper] A folder stands at the database path; nothing restored");
            co_return nothingRestored();
        }
        if (exists && !QFileInfo(databasePath).isFile()) {
            // A named pipe, a socket or a device: no database, and never opened (a read of a pipe waits for ever).
            // It is left where it is, nothing is put over it, and the start says what stands there.
            qWarning("[DatabaseHelper] Something that is not a regular file stands at the database path");
            throw DatabaseUnavailable(DatabaseFault::notAFile, databasePath,
                                      QStringLiteral("%1 is not a regular file").arg(databasePath));
        }
        if (exists) {
            const std::optional<OpenFailure> failure = co_await openFailure(databasePath);
            if (!failure)
                co_return std::nullopt;
            // Only a file the database library reads as damaged, or one that does not open as our database, is set
            // aside. A lock held elsewhere, a full or read-only drive, a failed read or an upgrade that was rolled
            // back leave the file as it is, and the start says so.
            if (failure->fault != DatabaseFault::damaged && failure->fault != DatabaseFault::other)
                throw unavailable(databasePath, *failure);
        }
        co_return co_await setAsideAndRestore(databasePath, exists);
    } catch (const DatabaseUnavailable &) {
        throw;
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] Integrity check failed: %s", error.what());
    }
    co_return nothingRestored();
}

QCoro::Task<> DatabaseRestorer::claimDataFolder(QString databasePath)
{
    if (m_folderLock && m_folderLock->lockPath() == DataFolderLock::lockPathOf(databasePath))
        co_return;
    m_folderLock.reset();
    const auto deadline = std::chrono::steady_clock::now() + m_folderClaimWait;
    bool waited = false;
    for (;;) {
        DataFolderLock::Outcome outcome = DataFolderLock::Outcome::unavailable;
        QString error;
        int errorNumber = 0;
        m_folderLock = DataFolderLock::tryClaim(databasePath, outcome, &error, &errorNumber);
        if (outcome == DataFolderLock::Outcome::claimed)
            co_return;
        if (outcome != DataFolderLock::Outcome::heldElsewhere) {
            // Without the lock another copy could open the same file meanwhile: the start stops and says why.
            qWarning("[DatabaseHelper] The data folder's lock cannot be taken: %s", qUtf8Printable(error));
            throw unclaimed(databasePath, outcome, errorNumber, error);
        }
        // A copy that is ending (a restart) lets go within moments.
        if (std::chrono::steady_clock::now() >= deadline)
            break;
        if (!waited)
            qInfo("[DatabaseHelper] Another copy holds the data folder of %s; waiting for it",
                  qUtf8Printable(databasePath));
        waited = true;
        co_await pauseFor(kFolderClaimPoll);
    }
    qWarning("[DatabaseHelper] Another copy of the program works on %s", qUtf8Printable(databasePath));
    throw DatabaseUnavailable(DatabaseFault::anotherCopy, databasePath,
                              QStringLiteral("another copy of the program is using the database"));
}

DatabaseUnavailable DatabaseRestorer::unclaimed(const QString &databasePath, DataFolderLock::Outcome outcome,
                                                int errorNumber, const QString &error)
{
    switch (outcome) {
    case DataFolderLock::Outcome::folderNotWritable:
        return DatabaseUnavailable::at(DatabaseFault::folderNotWritable, databasePath,
                                       QFileInfo(databasePath).absolutePath(), error);
    case DataFolderLock::Outcome::lockNotUsable:
        return DatabaseUnavailable::at(DatabaseFault::lockNotUsable, databasePath,
                                       DataFolderLock::lockPathOf(databasePath), error);
    default:
        return DatabaseUnavailable::measured(DatabaseUnavailable::faultOfErrorNumber(errorNumber), databasePath, error);
    }
}

void DatabaseRestorer::throwWhenOutOfReach(const QString &databasePath)
{
    const std::optional<UnreachableLink::Found> link = UnreachableLink::on(databasePath);
    if (!link)
        return;
    qWarning("[DatabaseHelper] %s points to %s, which cannot be reached (%s); the link is left as it is",
             qUtf8Printable(link->link), qUtf8Printable(link->target), std::strerror(link->error));
    throw DatabaseUnavailable::at(
        DatabaseFault::unreachable, databasePath, link->target,
        QStringLiteral("%1 points to %2: %3")
            .arg(link->link, link->target, QString::fromLocal8Bit(std::strerror(link->error))));
}

QCoro::Task<> DatabaseRestorer::throwWhenBackupFolderOutOfReach(QString databasePath)
{
    const std::optional<QString> chosen = m_backups.getAutoBackupDirectory();
    if (!chosen)
        co_return;
    const QString folder = co_await accessPathOf(*chosen);
    QFuture<int> look = QtConcurrent::run(diskWorkPool(), &BackupFiles::folderError, folder);
    const std::optional<int> error = co_await awaitWithin(std::move(look), BackupService::kFolderCheckLimit);
    if (error && *error == 0)
        co_return;
    const QString cause = error ? QString::fromLocal8Bit(std::strerror(*error)) : QStringLiteral("no answer in time");
    qWarning("[DatabaseHelper] The backup folder %s cannot be reached (%s); the database stays as it is",
             qUtf8Printable(*chosen), qUtf8Printable(cause));
    throw DatabaseUnavailable::at(DatabaseFault::backupFolderUnreachable, databasePath, *chosen,
                                  QStringLiteral("the backup folder %1 cannot be reached: %2").arg(*chosen, cause));
}

QCoro::Task<QString> DatabaseRestorer::accessPathOf(QString folder)
{
    try {
        const std::optional<QString> access =
            co_await m_backups.folders().startAccessingSecurityScopedResourceSilently(folder);
        if (access)
            co_return *access;
    } catch (const std::exception &) {
        // The folder as stored.
    }
    co_return folder;
}

DatabaseUnavailable DatabaseRestorer::unavailable(const QString &databasePath, const OpenFailure &failure)
{
    qWarning("[DatabaseHelper] The database cannot be used now and stays as it is: %s", qUtf8Printable(failure.detail));
    return DatabaseUnavailable::measured(failure.fault, databasePath, failure.detail, failure.roomToFill,
                                         failure.journalLeft);
}

QCoro::Task<DatabaseRecoveryInfo> DatabaseRestorer::setAsideAndRestore(QString databasePath, bool exists)
{
    // The drive may have gone since the start: a backup is never put in place of a link that leads nowhere now.
    throwWhenOutOfReach(databasePath);
    // Backups that cannot be read now may be the newest: the file is not moved for an older one or an empty one.
    co_await throwWhenBackupFolderOutOfReach(databasePath);
    std::optional<QString> archive;
    if (exists || anyCompanion(databasePath)) {
        // The look through every process's open files runs on the pool, not on the UI thread.
        if (co_await QtConcurrent::run(engine::longWorkPool(), &OpenFiles::isOpenElsewhere, databasePath)) {
            // A file another program has open is never moved: it may be writing it, or mending it.
            throw DatabaseUnavailable(DatabaseFault::busy, databasePath,
                                      QStringLiteral("another program has the database file open"));
        }
        qWarning("[DatabaseHelper] The database file is damaged; setting it aside");
        archive = archiveCorruptedDatabase(databasePath, engine::Clock::instance().now());
        if (!archive) {
            // Never delete a file that may still hold the user's data: leave it and restore nothing.
            qWarning("[DatabaseHelper] The damaged database cannot be moved aside; nothing restored");
            co_return nothingRestored();
        }
    }
    DatabaseRecoveryInfo info;
    std::exception_ptr unreadBackups;
    try {
        info = co_await restoreFromLatestBackup(databasePath);
    } catch (const DatabaseUnavailable &) {
        unreadBackups = std::current_exception();
    }
    if (unreadBackups) {
        // An encrypted backup could not be read: the file stays where it was until the start can read it.
        if (archive)
            putDamagedFileBack(*archive, databasePath);
        std::rethrow_exception(unreadBackups);
    }
    info.setAsideAs = archive;
    co_return info;
}

QCoro::Task<bool> DatabaseRestorer::isOpenDatabaseDamaged()
{
    using DeepCheck = DatabaseFileValidator::DeepCheck;
    DeepCheck result = DeepCheck::unfinished;
    try {
        // No backup, restore or import runs while the file is read.
        const BackupLock::Guard guard = co_await m_backups.lock().acquire();
        const std::shared_ptr<engine::Database> database = co_await m_helper.database();
        co_await readThrough(database->path());
        for (int run = 1;; ++run) {
            result = co_await DatabaseFileValidator::checkDeeply(database->path(), database->yieldingReaders(),
                                                                 m_deepCheckHold);
            if (result != DeepCheck::yielded || run == kDeepCheckRuns)
                break;
            // The write it gave way to, and whatever else was asked of the database by then, go first.
            co_await database->run([](engine::SqlExecutor &) {});
            co_await pauseFor(kDeepCheckPause);
        }
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] The database's deep check did not run: %s", error.what());
    }
    if (result == DeepCheck::damaged)
        qWarning("[DatabaseHelper] The database's deep check found damage");
    if (result == DeepCheck::yielded)
        qWarning("[DatabaseHelper] The database's deep check gave way to writes %d times; it did not finish",
                 kDeepCheckRuns);
    co_return result == DeepCheck::damaged;
}

QCoro::Task<DatabaseRecoveryInfo> DatabaseRestorer::restoreDamagedDatabase()
{
    const QString databasePath = m_helper.databaseFilePath();
    try {
        const BackupLock::Guard guard = co_await m_backups.lock().acquire();
        co_await m_helper.closeConnection();
        co_return co_await setAsideAndRestore(databasePath, QFileInfo::exists(databasePath));
    } catch (const DatabaseUnavailable &) {
        throw;
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] The damaged database was not restored: %s", error.what());
    }
    co_return nothingRestored();
}

QCoro::Task<> DatabaseRestorer::readThrough(QString path)
{
    const Reader reader = startReading(path);
    co_await qCoro(reader.get()).waitForFinished();
}

QCoro::Task<std::optional<DatabaseRestorer::OpenFailure>> DatabaseRestorer::openFailure(QString databasePath)
{
    // Read first, on the connection the start opens and before anything is written into the file, so that a file
    // that is not ours is left as it was; then opened as every start opens it. All of it on the database's thread
    // in one go: the start waits for no turn of the UI thread in between.
    DatabaseHelper::Admission admit = [databasePath](engine::SqlExecutor &sql) {
        DatabaseFileValidator::checkLightly(databasePath, sql);
    };
    return tryOpen(std::move(admit));
}

QCoro::Task<std::optional<DatabaseRestorer::OpenFailure>>
DatabaseRestorer::tryOpen(std::function<void(engine::SqlExecutor &)> admit)
{
    std::optional<OpenFailure> failure;
    try {
        co_await m_helper.ourDatabase(std::move(admit));
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] The database is not usable: %s", error.what());
        const auto *database = dynamic_cast<const engine::DatabaseError *>(&error);
        failure = OpenFailure{DatabaseUnavailable::faultOf(error), QString::fromUtf8(error.what()),
                              database ? database->roomToFill() : -1, database && database->journalLeft()};
    }
    if (failure)
        co_await m_helper.closeConnection();
    co_return failure;
}

QCoro::Task<bool> DatabaseRestorer::opensWithOurTables()
{
    co_return !(co_await tryOpen({}));
}

std::optional<QString> DatabaseRestorer::archiveCorruptedDatabase(const QString &databasePath, const QDateTime &now)
{
    const QString archive = freeArchiveName(databasePath, now);
    // A plain rename: moved whole or not at all, never copied and deleted.
    if (QFileInfo::exists(databasePath) && !moveFile(databasePath, archive))
        return std::nullopt;
    // The journal files go with it: applied to another file put in its place, they would damage that one.
    const QStringList companions = DurableFiles::companions(databasePath);
    const QStringList archived = DurableFiles::companions(archive);
    for (qsizetype i = 0; i < companions.size(); ++i) {
        if (QFileInfo::exists(companions.at(i)))
            moveFile(companions.at(i), archived.at(i));
    }
    qInfo("[DatabaseHelper] Damaged database moved to %s", qUtf8Printable(archive));
    return archive;
}

QStringList DatabaseRestorer::backupSearchDirectories(const QString &databasePath) const
{
    QStringList folders;
    if (const std::optional<QString> configured = m_backups.getAutoBackupDirectory())
        folders.append(*configured);
    const QString databaseFolder = QFileInfo(databasePath).absolutePath();
    if (!folders.contains(databaseFolder))
        folders.append(databaseFolder);
    return folders;
}

QCoro::Task<QFileInfoList> DatabaseRestorer::listBackupFiles(QString databasePath)
{
    QFileInfoList candidates;
    QSet<QString> seen;
    for (const QString &folder : backupSearchDirectories(databasePath)) {
        const QString path = co_await accessPathOf(folder);
        for (const QFileInfo &file : BackupFiles::listFolder(path)) {
            const QString identity = file.canonicalFilePath();
            if (seen.contains(identity))
                continue;
            seen.insert(identity);
            candidates.append(file);
        }
    }
    BackupFiles::sortNewestFirst(candidates);
    co_return candidates;
}

QCoro::Task<DatabaseRecoveryInfo> DatabaseRestorer::restoreFromLatestBackup(QString databasePath)
{
    QFileInfoList candidates = co_await listBackupFiles(databasePath);
    const QDateTime now = engine::Clock::instance().now();
    // A backup named for a later moment than now (a clock set back, a folder synced from a machine whose clock runs
    // ahead, or a file planted to be taken first) never wins over a genuine one: such names come after every other
    // candidate, and are still tried.
    std::stable_partition(candidates.begin(), candidates.end(),
                          [&now](const QFileInfo &candidate) { return !isDatedAfterNow(candidate, now); });
    const std::optional<QString> typed = std::exchange(m_typedPassword, std::nullopt);
    std::optional<QString> password;
    std::optional<QString> keyringFailure;
    bool passwordRead = false;
    for (const QFileInfo &candidate : std::as_const(candidates)) {
        const bool encrypted = BackupFiles::isEncryptedBackupPath(candidate.filePath());
        if (encrypted && !passwordRead) {
            passwordRead = true;
            try {
                password = co_await m_backups.getBackupEncryptionPassword();
            } catch (const std::exception &error) {
                qWarning("[DatabaseHelper] The backup password cannot be read: %s", error.what());
                keyringFailure = QString::fromUtf8(error.what());
                password = typed;
            }
        }
        // Passing over an encrypted backup that cannot be read now would put an older one, or an empty database, in
        // its place without a word: the start asks for the keyring or the password instead.
        if (encrypted && keyringFailure && !typed) {
            qWarning("[DatabaseHelper] %s is encrypted and its password cannot be read now; nothing restored",
                     qUtf8Printable(candidate.fileName()));
            throw DatabaseUnavailable(DatabaseFault::backupsLocked, databasePath, *keyringFailure);
        }
        const Tried tried = co_await tryCandidate(databasePath, candidate, password);
        if (tried == Tried::wrongPassword && keyringFailure) {
            qWarning("[DatabaseHelper] The password typed does not open %s; nothing restored",
                     qUtf8Printable(candidate.fileName()));
            throw DatabaseUnavailable(DatabaseFault::backupPasswordWrong, databasePath, *keyringFailure);
        }
        if (tried != Tried::placed)
            continue;
        if (!co_await opensWithOurTables()) {
            // The copy put in place goes again; the backup itself stays where it is.
            qInfo("[DatabaseHelper] Skipping %s: it does not open", qUtf8Printable(candidate.fileName()));
            discardRestoredCopy(databasePath);
            continue;
        }
        const std::optional<QDateTime> named = BackupFiles::parseBackupDateFromFile(candidate.fileName());
        const bool late = isDatedAfterNow(candidate, now);
        qInfo("[DatabaseHelper] Database restored from %s%s", qUtf8Printable(candidate.filePath()),
              late ? " (named for a later date than now)" : "");
        co_return restoredFrom(named ? *named : candidate.lastModified(), candidate.filePath(), late);
    }
    co_return nothingRestored();
}

bool DatabaseRestorer::isDatedAfterNow(const QFileInfo &candidate, const QDateTime &now)
{
    const std::optional<QDateTime> named = BackupFiles::parseBackupDateFromFile(candidate.fileName());
    if (!named)
        return false;
    if (BackupFiles::nameCarriesTime(candidate.fileName()))
        return *named > now;
    return named->date() > now.toLocalTime().date();
}

QCoro::Task<DatabaseRestorer::Tried> DatabaseRestorer::tryCandidate(QString databasePath, QFileInfo candidate,
                                                                    std::optional<QString> password)
{
    try {
        const bool encrypted = BackupFiles::isEncryptedBackupPath(candidate.fileName());
        if (encrypted && !password) {
            qInfo("[DatabaseHelper] Skipping %s: no backup password is stored", qUtf8Printable(candidate.fileName()));
            co_return Tried::skipped;
        }
        // Everything below reads the private copy, never the file in the folder, which someone else might replace.
        const PrivateTempFolder folder(PrivateTempFolder::kRestorePrefix);
        const QString original = candidate.filePath();
        QString source = folder.filePath(kCandidateName);
        co_await OwnedFileCopy::copyAsync(original, source);
        if (encrypted) {
            const QString container = source;
            source = folder.filePath(kRestoredName);
            co_await BackupEncryptionService::decryptFile(container, *password, source);
        }
        const std::optional<DatabaseSchema::Layout> layout = co_await DatabaseFileValidator::layout(source);
        if (layout != DatabaseSchema::Layout::ours) {
            qInfo("[DatabaseHelper] Skipping %s: %s", qUtf8Printable(candidate.fileName()),
                  qUtf8Printable(describe(layout)));
            co_return Tried::skipped;
        }
        co_await replaceWithBackup(databasePath, source);
        co_return Tried::placed;
    } catch (const BackupError &error) {
        qInfo("[DatabaseHelper] Skipping %s: %s", qUtf8Printable(candidate.fileName()), error.what());
        if (error.kind() == BackupError::Kind::Authentication)
            co_return Tried::wrongPassword;
    } catch (const std::exception &error) {
        qInfo("[DatabaseHelper] Skipping %s: %s", qUtf8Printable(candidate.fileName()), error.what());
    }
    co_return Tried::skipped;
}

void DatabaseRestorer::discardRestoredCopy(const QString &databasePath)
{
    QFile::remove(databasePath);
    try {
        DurableFiles::removeCompanions(databasePath);
    } catch (const std::exception &error) {
        qWarning("[DatabaseHelper] %s", error.what());
    }
}

QCoro::Task<DatabaseRestorer::DecryptedBackup> DatabaseRestorer::decryptBackupToTempFile(QString file, QString password)
{
    DecryptedBackup decrypted;
    decrypted.folder = std::make_unique<PrivateTempFolder>(PrivateTempFolder::kRestorePrefix);
    decrypted.file = decrypted.folder->filePath(kRestoredName);
    // Only a container that passes its check leaves a file here; the caller copies it durably into place.
    co_await BackupEncryptionService::decryptFile(std::move(file), std::move(password), decrypted.file);
    co_return decrypted;
}

QCoro::Task<> DatabaseRestorer::replaceWithBackup(QString databasePath, QString backupPath)
{
    DurableFiles::removeCompanions(databasePath);
    co_await DurableFiles::copyAsync(backupPath, databasePath);
    m_helper.dropConnection();
}

} // namespace quorvel::app
