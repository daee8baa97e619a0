#pragma once

#include "engine/channels/binary_messenger.h"
#include "engine/channels/method_call.h"

#include <QString>
#include <QVariant>

#include <QCoro/QCoroTask>

#include <functional>

namespace quorvel::engine {

// A named channel of method calls between host and app, encoded with StandardMethodCodec.
//
// The handler stays registered on the messenger under the channel's name until it is replaced or removed, whether
// or not this object still exists; a call in flight does not need this object either.
class MethodChannel {
public:
    // Answers one call. Its result goes back as a success envelope. It throws PlatformException to send an error,
    // MethodNotImplementedException for a method it does not know; any other exception becomes an error with
    // the code "error" and the exception's text.
    using MethodCallHandler = std::function<QCoro::Task<QVariant>(MethodCall call)>;

    // Which end of the channel this object is. Most channels carry calls one way (the application calls, the host
    // answers; or the host tells, the application listens) and both ends meet under the channel's name. A channel
    // that carries calls both ways keeps one handler at each end: the host's end serves what the application calls
    // and sends to the application's handler; the application's end serves what the host sends and calls the
    // host's handler. A one-way object on such a channel reaches the host's end.
    enum class End { oneWay, host, application };

    explicit MethodChannel(QString name, BinaryMessenger &messenger = BinaryMessenger::instance(),
                           End end = End::oneWay);

    const QString &name() const { return m_name; }
    BinaryMessenger &messenger() const { return *m_messenger; }

    // The method's result. Throws MissingPluginException when nobody handles the channel,
    // MethodNotImplementedException when the handler does not know the method, PlatformException when it
    // answers with an error, and std::invalid_argument when the arguments cannot be encoded.
    QCoro::Task<QVariant> invokeMethod(const QString &method, const QVariant &arguments = {}) const;

    // A null handler removes the channel's handler.
    void setMethodCallHandler(MethodCallHandler handler);

    // A handler's answer that is ready at once (null for a call that only tells).
    static QCoro::Task<QVariant> answered(QVariant result = QVariant());

private:
    // The messenger's keys: where this end's handler is found and where its calls go.
    QString handlerKey() const;
    QString targetKey() const;

    QString m_name;
    BinaryMessenger *m_messenger;
    End m_end;
};

} // namespace quorvel::engine
