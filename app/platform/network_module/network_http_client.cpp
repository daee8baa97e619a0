#include "app/platform/network_module/network_http_client.h"

#include <QFuture>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPromise>
#include <QTimer>

#include <qcoro/qcorofuture.h>

#include <memory>

namespace quorvel::app {

namespace {

constexpr int kMaxRedirects = 5;

// One request in flight: gathers the body, aborts the transfer when the answer grows past the limit or the time
// runs out, and settles the promise exactly once. It deletes itself and its reply when done.
class Transfer : public QObject {
public:
    // Owned by the manager, so that a manager that goes takes its transfers with it.
    Transfer(QNetworkReply *reply, HttpLimits limits, QObject *manager)
        : QObject(manager), m_reply(reply), m_limits(limits)
    {
        m_promise.start();
        reply->setParent(this);
        connect(reply, &QNetworkReply::metaDataChanged, this, &Transfer::checkDeclaredSize);
        connect(reply, &QNetworkReply::readyRead, this, &Transfer::read);
        connect(reply, &QNetworkReply::finished, this, &Transfer::finish);
        m_deadline.setSingleShot(true);
        connect(&m_deadline, &QTimer::timeout, this,
                [this] { fail(QStringLiteral("no answer within %1 ms").arg(m_limits.timeLimit.count())); });
        m_deadline.start(m_limits.timeLimit);
    }

    ~Transfer() override
    {
        if (m_settled)
            return;
        m_settled = true;
        m_promise.setException(std::make_exception_ptr(HttpError("the request was dropped")));
        m_promise.finish();
    }

    QFuture<HttpResponse> future() { return m_promise.future(); }

private:
    void checkDeclaredSize()
    {
        const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid() && length.toLongLong() > m_limits.maxBodyBytes)
            fail(QStringLiteral("the answer is larger than %1 bytes").arg(m_limits.maxBodyBytes));
    }

    void read()
    {
        if (m_settled)
            return;
        m_body += m_reply->readAll();
        if (m_body.size() > m_limits.maxBodyBytes)
            fail(QStringLiteral("the answer is larger than %1 bytes").arg(m_limits.maxBodyBytes));
    }

    void finish()
    {
        if (m_settled)
            return;
        read();
        if (m_settled)
            return;
        const QVariant status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid()) {
            fail(m_reply->errorString());
            return;
        }
        HttpResponse response;
        response.status = status.toInt();
        response.reason = m_reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        response.body = m_body;
        m_settled = true;
        m_promise.addResult(response);
        m_promise.finish();
        done();
    }

    void fail(const QString &why)
    {
        if (m_settled)
            return;
        m_settled = true;
        m_promise.setException(std::make_exception_ptr(HttpError(why.toStdString())));
        m_promise.finish();
        m_reply->abort();
        done();
    }

    void done()
    {
        m_deadline.stop();
        deleteLater();
    }

    QNetworkReply *m_reply;
    HttpLimits m_limits;
    QPromise<HttpResponse> m_promise;
    QByteArray m_body;
    QTimer m_deadline;
    bool m_settled = false;
};

QFuture<HttpResponse> send(QNetworkAccessManager &manager, const QUrl &url, HttpLimits limits)
{
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    auto *transfer = new Transfer(manager.get(request), limits, &manager);
    return transfer->future();
}

QCoro::Task<HttpResponse> settle(QFuture<HttpResponse> future)
{
    co_return co_await future;
}

} // namespace

NetworkHttpClient::NetworkHttpClient() = default;

NetworkHttpClient::~NetworkHttpClient() = default;

QCoro::Task<HttpResponse> NetworkHttpClient::get(QUrl url, HttpLimits limits)
{
    return settle(send(m_manager, url, limits));
}

} // namespace quorvel::app

// What the program looks up when it loads the module.
extern "C" Q_DECL_EXPORT quorvel::app::HttpClient *quorvelCreateHttpClient()
{
    return new quorvel::app::NetworkHttpClient;
}
