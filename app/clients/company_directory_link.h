#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace quorvel::app {

// The address of a search in the company directory: always https, the host a bare host name taken from the settings
// (or the default), the path "/pl/firmy" and the query phrase=<text>, the text percent-encoded as a URI component.
class CompanyDirectoryLink {
public:
    static inline const QString kDefaultHost = QStringLiteral("aleo.com");
    static inline const QString kPath = QStringLiteral("/pl/firmy");
    static inline const QString kQueryKey = QStringLiteral("phrase");

    // The address, or none when the setting is not a bare host name (a scheme, a path, a port, user data or any
    // character outside a host name's letters, digits, hyphens and dots refuse it). An absent or blank setting uses
    // the default host.
    static std::optional<QUrl> build(const std::optional<QString> &hostSetting, const QString &phrase);

    // Letters, digits and hyphens in dot-separated labels of 1 to 63 characters, no label starting or ending with a
    // hyphen, at most 253 characters in all.
    static bool isBareHostName(const QString &host);
};

} // namespace quorvel::app
