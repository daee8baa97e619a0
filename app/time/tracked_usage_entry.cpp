#include "app/time/tracked_usage_entry.h"

namespace quorvel::app {

namespace {
std::optional<QString> nonEmpty(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
} // namespace

TrackedUsageEntry TrackedUsageEntry::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    TrackedUsageEntry entry;
    if (!trimmed.startsWith(kBundlePrefix)) {
        entry.match = trimmed;
    } else {
        const QString rest = trimmed.mid(kBundlePrefix.size());
        const qsizetype bar = rest.indexOf(QLatin1Char('|'));
        const QString id = (bar < 0 ? rest : rest.left(bar)).trimmed();
        const QString label = bar < 0 ? QString() : rest.mid(bar + 1).trimmed();
        entry.match = id;
        entry.bundleId = nonEmpty(id);
        entry.label = nonEmpty(label);
    }
    entry.m_lowerMatch = entry.match.toLower();
    entry.m_lowerLabel = entry.label.value_or(QString()).toLower();
    return entry;
}

std::optional<QString> TrackedUsageEntry::countedName(const QString &name, const QString &lowerName,
                                                      const std::optional<QString> &appBundleId) const
{
    if (match.isEmpty())
        return std::nullopt;
    if (!bundleId) {
        if (lowerName.contains(m_lowerMatch))
            return label.value_or(match);
        return std::nullopt;
    }
    if (appBundleId) {
        if (*bundleId == *appBundleId)
            return label.value_or(name);
        return std::nullopt;
    }
    if (label && lowerName.contains(m_lowerLabel))
        return label;
    return std::nullopt;
}

std::optional<QString> matchTrackedApp(const QList<TrackedUsageEntry> &entries, const QString &name,
                                       const std::optional<QString> &bundleId)
{
    const QString lowerName = name.toLower();
    for (const TrackedUsageEntry &entry : entries) {
        if (std::optional<QString> counted = entry.countedName(name, lowerName, bundleId))
            return counted;
    }
    return std::nullopt;
}

} // namespace quorvel::app
