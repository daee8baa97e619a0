#pragma once

#include <QString>

#include <cstring>
#include <stdexcept>

namespace quorvel::app {

// A folder or file operation that failed. It carries its own message, the path it concerns and, when the operating
// system refused the operation, the system's error number and text (osErrorCode -1 when there is none).
class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const QString &message, const QString &path = QString(), int osErrorCode = -1,
                             const QString &osMessage = QString())
        : std::runtime_error(fullText(message, osMessage).toStdString()), m_message(message), m_path(path),
          m_osErrorCode(osErrorCode), m_osMessage(osMessage)
    {
    }

    // Throws the error of a system call on `path` that failed with the error number `code`.
    [[noreturn]] static void raise(const QString &message, const QString &path, int code)
    {
        throw FileSystemError(message, path, code, QString::fromLocal8Bit(std::strerror(code)));
    }

    // The same for a step that may have failed without an error number (`code` 0), which tells `detail` instead.
    [[noreturn]] static void raise(const QString &message, const QString &path, int code, const QString &detail)
    {
        if (code > 0)
            raise(message, path, code);
        throw FileSystemError(message, path, -1, detail);
    }

    QString message() const { return m_message; }
    QString path() const { return m_path; }
    int osErrorCode() const { return m_osErrorCode; }
    QString osMessage() const { return m_osMessage; }
    // The message followed by the system's text when there is one: what the user is shown.
    QString text() const { return fullText(m_message, m_osMessage); }

private:
    static QString fullText(const QString &message, const QString &osMessage)
    {
        return osMessage.isEmpty() ? message : message + QStringLiteral(": ") + osMessage;
    }

    QString m_message;
    QString m_path;
    int m_osErrorCode;
    QString m_osMessage;
};

} // namespace quorvel::app
