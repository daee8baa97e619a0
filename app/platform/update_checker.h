#pragma once

#include "app/platform/http_client.h"
#include "app/platform/semantic_version.h"
#include "app/platform/update_info.h"

#include <QString>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace quorvel::engine {
class Preferences;
}

namespace quorvel::app {

// A manifest that cannot be read: not JSON, or a member that is not text.
class UpdateManifestError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Asks the update server whether a newer build than the installed one is offered and the user has not dismissed it,
// and remembers the version the user dismissed or downloaded (preference update_dialog_last_seen). The program does
// not update itself. With no update server configured (the default build) it never sends a request.
class UpdateChecker {
public:
    static inline const QString kManifestPath = QStringLiteral("/version-windows.json/");

    // Makes the client on first use; by default the network module's.
    using ClientFactory = std::function<std::unique_ptr<HttpClient>()>;

    // The update server (scheme and host) this build was configured with; empty when none.
    static QString configuredServer();
    // The version of the installed program.
    static QString installedVersion();
    // The manifest's address on a server: an https address, or plain http on this computer's own loopback address;
    // nothing for an empty or any other server.
    static std::optional<QUrl> manifestAddress(const QString &server);
    // Whether a manifest's download address may be opened in the browser: https only.
    static bool isOpenableDownload(const QUrl &url);

    UpdateChecker(QString server, engine::Preferences &preferences, QString installedVersion,
                  ClientFactory clientFactory = {}, HttpLimits limits = {});
    ~UpdateChecker();

    // The offered build when it is newer than the installed one and not the version dismissed last; nothing when
    // there is no newer one, no server, the installed version cannot be read or the server answers other than 200.
    // Throws HttpError when no answer comes within the limits and UpdateManifestError for a manifest that cannot be
    // read.
    QCoro::Task<std::optional<UpdateInfo>> fetchUpdateIfNeeded();
    // Remembers the version, so that later checks do not offer it again.
    void markVersionAsSeen(const QString &version);

    std::optional<QUrl> manifestUrl() const { return m_manifestUrl; }

private:
    HttpClient &client();
    // What the manifest answer means for the installed version.
    std::optional<UpdateInfo> evaluate(const SemanticVersion &installed, const HttpResponse &response) const;

    std::optional<QUrl> m_manifestUrl;
    engine::Preferences &m_preferences;
    QString m_installedVersion;
    ClientFactory m_clientFactory;
    HttpLimits m_limits;
    std::unique_ptr<HttpClient> m_client;
};

} // namespace quorvel::app
