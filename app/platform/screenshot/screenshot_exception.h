#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <string>

namespace quorvel::app {

// The capture plug-in answered with an error: its code, its message ("Unknown error" when it sent none) and its
// details.
class ScreenshotException : public std::exception {
public:
    static inline const QString kUnknownError = QStringLiteral("Unknown error");

    ScreenshotException(QString code, QString message, QVariant details = {});

    // The plug-in's error as it came over the channel; a message it did not send (a null text) becomes
    // "Unknown error".
    static ScreenshotException fromPlatformException(const QString &code, const QString &message,
                                                     const QVariant &details);

    const QString &code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }
    const QVariant &details() const noexcept { return m_details; }
    bool hasDetails() const noexcept { return m_details.isValid() && !m_details.isNull(); }

    // "ScreenshotException(code: message)", with ", details: ..." before the bracket when there are details.
    QString toString() const;
    const char *what() const noexcept override { return m_what.c_str(); }

    friend bool operator==(const ScreenshotException &a, const ScreenshotException &b)
    {
        return a.m_code == b.m_code && a.m_message == b.m_message && a.m_details == b.m_details;
    }

private:
    QString m_code;
    QString m_message;
    QVariant m_details;
    std::string m_what;
};

size_t qHash(const ScreenshotException &error, size_t seed = 0) noexcept;

} // namespace quorvel::app
