#include "app/platform/module_http_client.h"

namespace quorvel::app {

namespace {
constexpr char kFactory[] = "quorvelCreateHttpClient";
using Factory = HttpClient *(*)();
} // namespace

QString ModuleHttpClient::defaultModulePath()
{
    return QStringLiteral(QUORVEL_NETWORK_MODULE);
}

ModuleHttpClient::ModuleHttpClient(QString modulePath) : m_module(std::move(modulePath)) {}

// The client goes before its code could be unloaded; the module itself stays loaded (Qt Network keeps threads).
ModuleHttpClient::~ModuleHttpClient() = default;

HttpClient &ModuleHttpClient::client()
{
    if (m_client)
        return *m_client;
    const auto factory = reinterpret_cast<Factory>(m_module.resolve(kFactory));
    if (!factory)
        throw HttpError("the network module cannot be loaded: " + m_module.errorString().toStdString());
    m_client.reset(factory());
    return *m_client;
}

QCoro::Task<HttpResponse> ModuleHttpClient::get(QUrl url, HttpLimits limits)
{
    return client().get(std::move(url), limits);
}

} // namespace quorvel::app
