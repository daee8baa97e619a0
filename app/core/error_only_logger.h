#pragma once

#include <QMutex>
#include <QString>
#include <QtGlobal>

#include <exception>
#include <optional>

namespace quorvel::app {

// The error log: a plain-text file of errors only, in the "logs" folder of the application-support
// folder. Files are capped in size, a few per day, and the folder is kept small and recent. Nothing
// here ever throws: it is the last resort for reporting errors, so a log that cannot be written drops
// its entries after one console warning.
//
// Safe to call from any thread (Qt messages arrive on the thread that emits them). Every entry is
// handed to the system in one write and synced before the call returns.
class ErrorOnlyLogger {
public:
    struct Limits {
        qint64 maxFileBytes = 10 * 1024 * 1024; // a file of at least this size is rotated
        int filesPerDay = 5;                    // indices 0 .. filesPerDay - 1 per date
        int maxAgeDays = 7;                     // files dated before now minus this are deleted
        qint64 maxTotalBytes = 50 * 1024 * 1024;
    };

    static inline const QString kLogsFolder = QStringLiteral("logs");
    static inline const QString kFilePrefix = QStringLiteral("quorvel_errors_");
    static inline const QString kFileSuffix = QStringLiteral(".log");
    static inline const QString kSeverityError = QStringLiteral("error");
    static inline const QString kSeverityCritical = QStringLiteral("critical");
    static constexpr int kStackLines = 10;

    ErrorOnlyLogger();
    explicit ErrorOnlyLogger(Limits limits);
    ~ErrorOnlyLogger();
    ErrorOnlyLogger(const ErrorOnlyLogger &) = delete;
    ErrorOnlyLogger &operator=(const ErrorOnlyLogger &) = delete;

    // The process-wide logger, created on first use.
    static ErrorOnlyLogger &instance();

    // Sets up <appSupportFolder>/logs and the current file, then deletes files that are too old or
    // too many. Does nothing once it has succeeded; after a failure the next entry tries again.
    // The folder must be an absolute path (an empty or relative one is refused).
    void initialize(const QString &appSupportFolder) noexcept;
    bool isInitialized() const;

    // Appends one entry. `error` is the error's text (written as "null" when absent); the stack trace
    // shows its first ten lines. Severity is "error" or "critical".
    void logError(const QString &message, const std::optional<QString> &error = std::nullopt,
                  const std::optional<QString> &stackTrace = std::nullopt,
                  const QString &severity = kSeverityError) noexcept;

    // An exception that no caller handled, typically from a coroutine nobody awaited:
    // "Async Error: " and the exception's text.
    void logAsyncError(std::exception_ptr error, const std::optional<QString> &stackTrace = std::nullopt) noexcept;

    // Makes this logger receive Qt's critical and fatal messages as "UI Error: " entries. Every
    // message, logged or not, then goes on to the handler that was installed before, so the console
    // still shows it. The logger's destruction puts the previous handler back.
    void installQtMessageHandler();

private:
    static void handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text);

    bool initializeLocked(const QString &appSupportFolder);
    bool initializeLogFile();
    bool rotateLogFile();
    bool createNewLogFile();
    void cleanOldLogs();
    void enforceMaxTotalSize();
    bool appendEntry(const QByteArray &entry);
    QString headerText() const;
    QString entryText(const QString &message, const std::optional<QString> &error,
                      const std::optional<QString> &stackTrace, const QString &severity) const;
    QString filePath(const QString &date, int index) const;
    void warnOnce(const QString &what);

    const Limits m_limits;
    mutable QMutex m_mutex;
    QString m_appSupportFolder;
    QString m_folder;
    QString m_logFile;
    bool m_initialized = false;
    int m_currentIndex = 0;
    bool m_warned = false;
    QString m_lastError; // why the latest write or set-up failed, for the one warning
};

} // namespace quorvel::app
