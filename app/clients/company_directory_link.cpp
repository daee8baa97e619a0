#include "app/clients/company_directory_link.h"

#include <QRegularExpression>
#include <QUrlQuery>

namespace quorvel::app {

bool CompanyDirectoryLink::isBareHostName(const QString &host)
{
    static const QRegularExpression kHost(
        QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}[A-Za-z0-9])?(?:\\.[A-Za-z0-9](?:[A-Za-z0-9-]{0,61}"
                       "[A-Za-z0-9])?)*$"));
    return host.size() <= 253 && kHost.match(host).hasMatch();
}

std::optional<QUrl> CompanyDirectoryLink::build(const std::optional<QString> &hostSetting, const QString &phrase)
{
    const QString host =
        hostSetting && !hostSetting->trimmed().isEmpty() ? hostSetting->trimmed().toLower() : kDefaultHost;
    if (!isBareHostName(host))
        return std::nullopt;
    // Every character of the phrase outside the unreserved set is percent-encoded ("+" and "&" too), so the query
    // carries one key whatever was typed.
    QUrlQuery query;
    query.addQueryItem(kQueryKey, QString::fromLatin1(QUrl::toPercentEncoding(phrase)));
    QUrl url;
    url.setScheme(QStringLiteral("https"));
    url.setHost(host, QUrl::StrictMode);
    url.setPath(kPath);
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    if (!url.isValid() || url.host() != host)
        return std::nullopt;
    return url;
}

} // namespace quorvel::app
