#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <stdexcept>

namespace quorvel::app {

// A request that ended without an answer: no connection, a refused or broken transfer, an answer larger than allowed,
// or no answer in time.
class HttpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What one request may take before it is abandoned.
struct HttpLimits {
    // The whole request, from sending to the last byte of the answer.
    std::chrono::milliseconds timeLimit{15000};
    // The answer's body.
    qint64 maxBodyBytes = 64 * 1024;
};

// The answer to a request: the HTTP status, its reason phrase and the body.
struct HttpResponse {
    int status = 0;
    QString reason;
    QByteArray body;
};

// Small HTTP GET requests, answered on the calling thread's event loop; waiting never blocks it.
class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Any status is an answer; throws HttpError when there is none within the limits (the transfer is aborted).
    virtual QCoro::Task<HttpResponse> get(QUrl url, HttpLimits limits) = 0;
};

} // namespace quorvel::app
