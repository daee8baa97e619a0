#include "app/platform/update_checker.h"

#include "app/data/db/preference_keys.h"
#include "app/platform/module_http_client.h"
#include "engine/prefs/preferences.h"

#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>

namespace quorvel::app {

namespace {

void log(const QString &line)
{
    qInfo().noquote() << QStringLiteral("[UpdateChecker] ") + line;
}

// This computer's own loopback address: localhost, 127.x.x.x or ::1.
bool isLoopback(const QString &host)
{
    static const QRegularExpression ipv4Loopback(QStringLiteral("^127(\\.\\d{1,3}){3}$"));
    return host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0 || host == QLatin1String("::1") ||
           ipv4Loopback.match(host).hasMatch();
}

// A member that must be text when it is there: its text, or nothing when it is missing or null.
std::optional<QString> textMember(const QJsonObject &manifest, const QString &name)
{
    const QJsonValue value = manifest.value(name);
    if (value.isUndefined() || value.isNull())
        return std::nullopt;
    if (!value.isString())
        throw UpdateManifestError(("the manifest's " + name + " is not text").toStdString());
    return value.toString();
}

} // namespace

QString UpdateChecker::configuredServer()
{
    return QStringLiteral(QUORVEL_UPDATE_SERVER);
}

QString UpdateChecker::installedVersion()
{
    return QStringLiteral(QUORVEL_VERSION);
}

std::optional<QUrl> UpdateChecker::manifestAddress(const QString &server)
{
    const QString trimmed = server.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    const bool allowed =
        url.isValid() && !url.host().isEmpty() &&
        (scheme == QLatin1String("https") || (scheme == QLatin1String("http") && isLoopback(url.host())));
    if (!allowed) {
        qWarning().noquote() << "[UpdateChecker] Not an https address, no update checks:" << trimmed;
        return std::nullopt;
    }
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path + kManifestPath);
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

bool UpdateChecker::isOpenableDownload(const QUrl &url)
{
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

UpdateChecker::UpdateChecker(QString server, engine::Preferences &preferences, QString installedVersion,
                             ClientFactory clientFactory, HttpLimits limits)
    : m_manifestUrl(manifestAddress(server)), m_preferences(preferences),
      m_installedVersion(std::move(installedVersion)), m_clientFactory(std::move(clientFactory)), m_limits(limits)
{
}

UpdateChecker::~UpdateChecker() = default;

HttpClient &UpdateChecker::client()
{
    if (!m_client)
        m_client = m_clientFactory ? m_clientFactory() : std::make_unique<ModuleHttpClient>();
    return *m_client;
}

QCoro::Task<std::optional<UpdateInfo>> UpdateChecker::fetchUpdateIfNeeded()
{
    log(QStringLiteral("Installed version: ") + m_installedVersion);
    const std::optional<SemanticVersion> installed = SemanticVersion::tryParse(m_installedVersion);
    if (!installed) {
        log(QStringLiteral("Cannot parse current version"));
        co_return std::nullopt;
    }
    if (!m_manifestUrl) {
        log(QStringLiteral("No update server configured"));
        co_return std::nullopt;
    }
    const QUrl address = *m_manifestUrl;
    log(QStringLiteral("Fetching manifest: ") + address.toString());
    const HttpResponse response = co_await client().get(address, m_limits);
    co_return evaluate(*installed, response);
}

std::optional<UpdateInfo> UpdateChecker::evaluate(const SemanticVersion &installed, const HttpResponse &response) const
{
    if (response.status != 200) {
        log(QStringLiteral("Manifest request failed: %1 %2").arg(response.status).arg(response.reason));
        return std::nullopt;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(response.body, &error);
    if (error.error != QJsonParseError::NoError)
        throw UpdateManifestError("the manifest is not JSON: " + error.errorString().toStdString());
    if (!document.isObject()) {
        log(QStringLiteral("Manifest JSON is not a map"));
        return std::nullopt;
    }
    const QJsonObject manifest = document.object();
    const std::optional<QString> version = textMember(manifest, QStringLiteral("version"));
    const std::optional<QString> downloadUrl = textMember(manifest, QStringLiteral("downloadUrl"));
    const std::optional<QString> notes = textMember(manifest, QStringLiteral("notes"));
    if (!version || !downloadUrl) {
        log(QStringLiteral("Manifest missing version or downloadUrl"));
        return std::nullopt;
    }
    const std::optional<SemanticVersion> remote = SemanticVersion::tryParse(*version);
    if (!remote || !remote->isGreaterThan(installed)) {
        log(QStringLiteral("Remote version (%1) is not newer than installed (%2)").arg(*version, m_installedVersion));
        return std::nullopt;
    }
    const std::optional<QString> lastSeen = m_preferences.getString(preference_keys::kUpdateDialogLastSeen);
    if (lastSeen)
        log(QStringLiteral("Last dismissed version: ") + *lastSeen);
    if (lastSeen == version) {
        log(QStringLiteral("Version %1 already seen").arg(*version));
        return std::nullopt;
    }
    const QUrl address(*downloadUrl, QUrl::StrictMode);
    if (!address.isValid() || address.isRelative())
        throw UpdateManifestError("the manifest's downloadUrl is not an absolute address");
    log(QStringLiteral("Update available: ") + *version);
    return UpdateInfo{*version, notes.value_or(QString()), address};
}

void UpdateChecker::markVersionAsSeen(const QString &version)
{
    m_preferences.setString(preference_keys::kUpdateDialogLastSeen, version);
    log(QStringLiteral("Marked %1 as seen").arg(version));
}

} // namespace quorvel::app
