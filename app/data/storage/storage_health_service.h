#pragma once

#include "app/data/storage/file_system_error.h"
#include "app/data/storage/storage_health_result.h"

#include <QDateTime>
#include <QObject>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace quorvel::app {

class SettingsStore;
class StorageFileSystem;

// Can the orders catalog folder be written right now? A probe creates the catalog folder when missing, writes a small
// probe file into it (flushed to disk) and deletes it again, on a worker thread and within a time limit; the outcome
// is one StorageHealthState. Results are kept for 60 seconds (engine::Clock) and every probe's result is broadcast
// through statusChanged, delivered from the event loop after the probing call has returned.
class StorageHealthService : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kCachePeriod{60};
    static constexpr std::chrono::milliseconds kProbeTimeout{5000};

    // Reads where the catalog folder lies from the settings; a null file system is the real one.
    explicit StorageHealthService(SettingsStore &settings, std::shared_ptr<StorageFileSystem> fileSystem = nullptr,
                                  QObject *parent = nullptr);

    // The last result while it is younger than 60 seconds (unless forced); otherwise the result of a new probe,
    // which is kept and broadcast. Never throws.
    QCoro::Task<StorageHealthResult> ensureHealthy(bool force = false);
    std::optional<StorageHealthResult> lastResult() const { return m_lastResult; }

    // The state for an error of the file system: from the operating system's error number (EACCES, EROFS, ENOSPC,
    // ENOENT), else from the words of its text; `error` for anything else.
    static StorageHealthState mapFileSystemException(const FileSystemError &error);

    // Seams for tests: the file system the probe writes through (null: the real one), the time limit of the disk
    // work, and forgetting the last result.
    void setFileSystem(std::shared_ptr<StorageFileSystem> fileSystem);
    // The file system the probe writes through, which the folder steps of everyday edits (renaming, marking and
    // making an order's folders) go through as well.
    std::shared_ptr<StorageFileSystem> fileSystem() const { return m_fileSystem; }
    void setProbeTimeout(std::chrono::milliseconds timeout) { m_probeTimeout = timeout; }
    void resetForTests();

signals:
    // One result for every probe that ran; none for an answer from the cache.
    void statusChanged(const quorvel::app::StorageHealthResult &result);

private:
    QCoro::Task<StorageHealthResult> runProbe();
    QCoro::Task<StorageHealthResult> probeCatalog();
    QCoro::Task<QString> resolveBasePath();
    void broadcast(const StorageHealthResult &result);

    SettingsStore &m_settings;
    std::shared_ptr<StorageFileSystem> m_fileSystem;
    std::chrono::milliseconds m_probeTimeout = kProbeTimeout;
    std::optional<StorageHealthResult> m_lastResult;
    std::optional<QDateTime> m_lastCheck;
};

} // namespace quorvel::app
