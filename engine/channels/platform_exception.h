#pragma once

#include <QString>
#include <QVariant>

#include <exception>
#include <string>

namespace quorvel::engine {

// The other side answered a method call with an error: a code both sides agree on, an optional human-readable
// message (a null QString when absent) and optional details.
class PlatformException : public std::exception {
public:
    explicit PlatformException(QString code, QString message = {}, QVariant details = {});

    const QString &code() const noexcept { return m_code; }
    const QString &message() const noexcept { return m_message; }
    const QVariant &details() const noexcept { return m_details; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_code;
    QString m_message;
    QVariant m_details;
    std::string m_what;
};

// Nobody on the other side handles the channel. Callers that fall back when a feature is missing catch this,
// which also catches MethodNotImplementedException.
class MissingPluginException : public std::exception {
public:
    explicit MissingPluginException(QString message = {});

    const QString &message() const noexcept { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

// The channel has a handler, but it does not know the method. A method call handler throws this for a method
// it does not implement.
class MethodNotImplementedException : public MissingPluginException {
public:
    using MissingPluginException::MissingPluginException;
};

} // namespace quorvel::engine
