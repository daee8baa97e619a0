#include "app/core/error_only_logger.h"

#include "app/core/unreachable_link.h"
#include "engine/time/clock.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSysInfo>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace quorvel::app {

namespace {

const QString kUiErrorPrefix = QStringLiteral("UI Error: ");
const QString kAsyncErrorPrefix = QStringLiteral("Async Error: ");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kRule = QString(58, QLatin1Char('='));
constexpr qint64 kSecondsPerDay = 24 * 60 * 60;

std::atomic<ErrorOnlyLogger *> g_qtLogger{nullptr};
std::atomic<QtMessageHandler> g_previousHandler{nullptr};

QDateTime now()
{
    return engine::Clock::instance().now().toLocalTime();
}

QString platformName()
{
#if defined(Q_OS_WIN)
    return QStringLiteral("windows");
#elif defined(Q_OS_MACOS)
    return QStringLiteral("macos");
#elif defined(Q_OS_LINUX)
    return QStringLiteral("linux");
#else
    return QSysInfo::kernelType();
#endif
}

// The date in a log file's name, when it carries one.
QDate dateInName(const QString &fileName)
{
    static const QRegularExpression pattern(QRegularExpression::escape(ErrorOnlyLogger::kFilePrefix) +
                                            QStringLiteral("(\\d{4}-\\d{2}-\\d{2})"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? QDate::fromString(match.captured(1), kDateFormat) : QDate();
}

int indexInName(const QString &fileName)
{
    static const QRegularExpression pattern(QStringLiteral("_(\\d+)\\.log$"));
    const QRegularExpressionMatch match = pattern.match(fileName);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

enum class Sync { No, Yes };

// Writes the bytes in one call and, when asked, syncs them, so an entry is on disk whole or not at all.
bool writeWhole(const QString &path, const QByteArray &bytes, QIODevice::OpenMode mode, Sync sync, QString *error)
{
    QFile file(path);
    if (!file.open(mode | QIODevice::Unbuffered) || file.write(bytes) != bytes.size()) {
        *error = file.errorString();
        return false;
    }
#ifdef Q_OS_UNIX
    if (sync == Sync::No)
        return true;
    // Devices and pipes cannot be synced (EINVAL); what they took is written.
    if (::fsync(file.handle()) != 0 && errno != EINVAL) {
        *error = QString::fromLocal8Bit(strerror(errno));
        return false;
    }
#endif
    return true;
}

std::optional<QString> describe(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown exception");
    }
}

// Drops calls that come back into the logger on the same thread (a message raised while writing).
class ReentryGuard {
public:
    ReentryGuard() : m_entered(!s_inside) { s_inside = true; }
    ~ReentryGuard()
    {
        if (m_entered)
            s_inside = false;
    }
    bool entered() const { return m_entered; }

private:
    static thread_local bool s_inside;
    bool m_entered;
};
thread_local bool ReentryGuard::s_inside = false;

} // namespace

ErrorOnlyLogger::ErrorOnlyLogger() : ErrorOnlyLogger(Limits()) {}

ErrorOnlyLogger::ErrorOnlyLogger(Limits limits) : m_limits(limits) {}

ErrorOnlyLogger::~ErrorOnlyLogger()
{
    ErrorOnlyLogger *self = this;
    if (g_qtLogger.compare_exchange_strong(self, nullptr)) {
        const QtMessageHandler current = qInstallMessageHandler(g_previousHandler.load());
        if (current != &ErrorOnlyLogger::handleQtMessage)
            qInstallMessageHandler(current); // someone else took over since; leave theirs in place
    }
}

ErrorOnlyLogger &ErrorOnlyLogger::instance()
{
    static ErrorOnlyLogger logger;
    return logger;
}

bool ErrorOnlyLogger::isInitialized() const
{
    QMutexLocker lock(&m_mutex);
    return m_initialized;
}

void ErrorOnlyLogger::initialize(const QString &appSupportFolder) noexcept
{
    const ReentryGuard guard;
    if (!guard.entered())
        return;
    try {
        QMutexLocker lock(&m_mutex);
        if (initializeLocked(appSupportFolder))
            return;
        const QString failure = m_lastError;
        lock.unlock();
        warnOnce(failure);
    } catch (...) {
    }
}

void ErrorOnlyLogger::logError(const QString &message, const std::optional<QString> &error,
                               const std::optional<QString> &stackTrace, const QString &severity) noexcept
{
    const ReentryGuard guard;
    if (!guard.entered())
        return;
    try {
        QMutexLocker lock(&m_mutex);
        if (!m_initialized && !initializeLocked(m_appSupportFolder)) {
            const QString failure = m_lastError;
            lock.unlock();
            warnOnce(failure);
            return;
        }
        bool ready = true;
        if (!QFileInfo::exists(m_logFile)) {
            // Removed from outside while running: start it again rather than lose every later entry.
            ready = QDir().mkpath(m_folder) && createNewLogFile();
        } else if (QFileInfo(m_logFile).size() >= m_limits.maxFileBytes) {
            ready = rotateLogFile();
            cleanOldLogs();
            enforceMaxTotalSize();
        }
        if (ready && appendEntry(entryText(message, error, stackTrace, severity).toUtf8()))
            return;
        const QString failure = m_lastError;
        lock.unlock();
        warnOnce(failure);
    } catch (...) {
    }
}

void ErrorOnlyLogger::logAsyncError(std::exception_ptr error, const std::optional<QString> &stackTrace) noexcept
{
    try {
        const std::optional<QString> text = describe(error);
        logError(kAsyncErrorPrefix + text.value_or(QStringLiteral("null")), text, stackTrace);
    } catch (...) {
    }
}

void ErrorOnlyLogger::installQtMessageHandler()
{
    const QtMessageHandler previous = qInstallMessageHandler(&ErrorOnlyLogger::handleQtMessage);
    if (previous != &ErrorOnlyLogger::handleQtMessage)
        g_previousHandler = previous;
    g_qtLogger = this;
}

void ErrorOnlyLogger::handleQtMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        if (ErrorOnlyLogger *logger = g_qtLogger.load())
            logger->logError(kUiErrorPrefix + text, text, std::nullopt,
                             type == QtFatalMsg ? kSeverityCritical : kSeverityError);
    }
    if (const QtMessageHandler previous = g_previousHandler.load())
        previous(type, context, text);
}

bool ErrorOnlyLogger::initializeLocked(const QString &appSupportFolder)
{
    if (m_initialized)
        return true;
    m_appSupportFolder = appSupportFolder;
    // Never fall back on the working directory or the file-system root.
    if (appSupportFolder.isEmpty() || QDir::isRelativePath(appSupportFolder)) {
        m_lastError = QStringLiteral("no absolute application-support folder (\"%1\")").arg(appSupportFolder);
        return false;
    }
    m_folder = QDir::cleanPath(appSupportFolder + QLatin1Char('/') + kLogsFolder);
    // A data folder on a drive that is not mounted: nothing is made on the empty mount point in its place.
    if (const std::optional<UnreachableLink::Found> link = UnreachableLink::on(m_folder)) {
        m_lastError = QStringLiteral("%1 points to %2, which cannot be reached").arg(link->link, link->target);
        return false;
    }
    if (!QDir().mkpath(m_folder)) {
        m_lastError = QStringLiteral("cannot create %1").arg(m_folder);
        return false;
    }
    if (!initializeLogFile())
        return false;
    m_initialized = true;
    cleanOldLogs();
    enforceMaxTotalSize();
    return true;
}

bool ErrorOnlyLogger::initializeLogFile()
{
    const QString today = now().toString(kDateFormat);
    QFileInfoList todays;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        if (info.fileName().contains(kFilePrefix + today))
            todays.append(info);
    }
    if (todays.isEmpty()) {
        m_currentIndex = 0;
        m_logFile = filePath(today, 0);
        return createNewLogFile();
    }
    // Go on in the file written last. Once the indices have wrapped round, that is not the last by
    // name, and rotating from the last by name would delete the newest entries.
    const auto newest = std::max_element(todays.cbegin(), todays.cend(), [](const QFileInfo &a, const QFileInfo &b) {
        const QDateTime aTime = a.lastModified();
        const QDateTime bTime = b.lastModified();
        return aTime != bTime ? aTime < bTime : a.absoluteFilePath() < b.absoluteFilePath();
    });
    m_logFile = newest->absoluteFilePath();
    m_currentIndex = indexInName(newest->fileName());
    if (newest->size() >= m_limits.maxFileBytes)
        return rotateLogFile();
    return true;
}

bool ErrorOnlyLogger::rotateLogFile()
{
    m_currentIndex = m_currentIndex + 1 >= m_limits.filesPerDay ? 0 : m_currentIndex + 1;
    m_folder = QDir::cleanPath(m_appSupportFolder + QLatin1Char('/') + kLogsFolder);
    m_logFile = filePath(now().toString(kDateFormat), m_currentIndex);
    if (QFileInfo::exists(m_logFile) && !QFile::remove(m_logFile)) {
        m_lastError = QStringLiteral("cannot replace %1").arg(m_logFile);
        return false;
    }
    return createNewLogFile();
}

bool ErrorOnlyLogger::createNewLogFile()
{
    QString error;
    // The header alone is not worth a sync at start; the first entry's sync takes it to disk with it.
    if (writeWhole(m_logFile, headerText().toUtf8(), QIODevice::WriteOnly | QIODevice::Truncate, Sync::No, &error))
        return true;
    m_lastError = QStringLiteral("cannot create %1: %2").arg(m_logFile, error);
    return false;
}

bool ErrorOnlyLogger::appendEntry(const QByteArray &entry)
{
    QString error;
    if (writeWhole(m_logFile, entry, QIODevice::Append, Sync::Yes, &error))
        return true;
    m_lastError = QStringLiteral("cannot write %1: %2").arg(m_logFile, error);
    return false;
}

void ErrorOnlyLogger::cleanOldLogs()
{
    const QDateTime cutOff = now().addSecs(-qint64(m_limits.maxAgeDays) * kSecondsPerDay);
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        if (!info.fileName().endsWith(kFileSuffix))
            continue;
        const QDate date = dateInName(info.fileName());
        if (date.isValid() && QDateTime(date, QTime(0, 0)) < cutOff)
            QFile::remove(info.absoluteFilePath());
    }
}

void ErrorOnlyLogger::enforceMaxTotalSize()
{
    struct LogFile {
        QString path;
        qint64 size;
        QDate date;
    };
    QList<LogFile> logs;
    qint64 total = 0;
    const QFileInfoList files = QDir(m_folder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : files) {
        if (!info.fileName().endsWith(kFileSuffix))
            continue;
        const QDate date = dateInName(info.fileName());
        logs.append({info.absoluteFilePath(), info.size(), date.isValid() ? date : QDate(1970, 1, 1)});
        total += info.size();
    }
    if (total <= m_limits.maxTotalBytes)
        return;
    std::stable_sort(logs.begin(), logs.end(), [](const LogFile &a, const LogFile &b) { return a.date < b.date; });
    const QString current = QFileInfo(m_logFile).absoluteFilePath();
    for (const LogFile &log : std::as_const(logs)) {
        if (total <= m_limits.maxTotalBytes)
            break;
        if (log.path != current && QFile::remove(log.path))
            total -= log.size;
    }
}

QString ErrorOnlyLogger::headerText() const
{
    const double maxMegabytes = double(m_limits.maxFileBytes) / (1024.0 * 1024.0);
    return kRule + QLatin1Char('\n') + QStringLiteral("  QUORVEL ERROR LOG\n") + QStringLiteral("  Started: ") +
           now().toString(kTimeFormat) + QLatin1Char('\n') + QStringLiteral("  File Index: ") +
           QString::number(m_currentIndex) + QLatin1Char('\n') + QStringLiteral("  Max Size: ") +
           QString::number(maxMegabytes, 'f', 2) + QStringLiteral(" MB\n") + kRule + QLatin1Char('\n') +
           QLatin1Char('\n');
}

QString ErrorOnlyLogger::entryText(const QString &message, const std::optional<QString> &error,
                                   const std::optional<QString> &stackTrace, const QString &severity) const
{
    QString text = QLatin1Char('[') + now().toString(kTimeFormat) + QStringLiteral("] ") + severity +
                   QStringLiteral(": ") + message + QLatin1Char('\n');
    text += QStringLiteral("Env: platform=") + platformName() + QStringLiteral(", os=") +
            QSysInfo::prettyProductName() + QStringLiteral(", locale=") + QLocale::system().name() + QLatin1Char('\n');
    text += QStringLiteral("Error: ") + error.value_or(QStringLiteral("null")) + QLatin1Char('\n');
    if (stackTrace) {
        text += QStringLiteral("Stack trace (top %1):\n").arg(kStackLines);
        const QStringList lines = stackTrace->split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < std::min<qsizetype>(lines.size(), kStackLines); ++i)
            text += QStringLiteral("  ") + lines.at(i) + QLatin1Char('\n');
    }
    text += QStringLiteral("---\n");
    return text;
}

QString ErrorOnlyLogger::filePath(const QString &date, int index) const
{
    return m_folder + QLatin1Char('/') + kFilePrefix + date + QLatin1Char('_') + QString::number(index) + kFileSuffix;
}

void ErrorOnlyLogger::warnOnce(const QString &what)
{
    {
        QMutexLocker lock(&m_mutex);
        if (m_warned)
            return;
        m_warned = true;
    }
    qWarning().noquote() << "[ErrorOnlyLogger] The error log cannot be written, errors are dropped:" << what;
}

} // namespace quorvel::app
