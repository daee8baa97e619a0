#pragma once

#include "app/platform/http_client.h"

#include <QLibrary>

#include <memory>

namespace quorvel::app {

// Sends the requests through the network module (Qt Network), loaded the first time a request is sent: a program
// that sends none never loads Qt Network and its TLS stack.
class ModuleHttpClient final : public HttpClient {
public:
    // Where the build put the module.
    static QString defaultModulePath();

    explicit ModuleHttpClient(QString modulePath = defaultModulePath());
    ~ModuleHttpClient() override;

    // Throws HttpError when the module cannot be loaded.
    QCoro::Task<HttpResponse> get(QUrl url, HttpLimits limits) override;

private:
    HttpClient &client();

    QLibrary m_module;
    std::unique_ptr<HttpClient> m_client;
};

} // namespace quorvel::app
