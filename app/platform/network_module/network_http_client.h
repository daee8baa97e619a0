#pragma once

#include "app/platform/http_client.h"

#include <QNetworkAccessManager>

namespace quorvel::app {

// HTTP requests through Qt Network. It lives in the network module, which the program loads the first time it sends
// a request (ModuleHttpClient), so that Qt Network stays out of its start. Redirects are followed only to addresses
// no less safe than the one asked for.
class NetworkHttpClient final : public HttpClient {
public:
    NetworkHttpClient();
    ~NetworkHttpClient() override;

    QCoro::Task<HttpResponse> get(QUrl url, HttpLimits limits) override;

private:
    QNetworkAccessManager m_manager;
};

} // namespace quorvel::app
