#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace quorvel::app {

// One application the user counts under its own name in the app-usage figures, read from its entry in the
// preferences: "bundle:" + the application's id + "|" + a label, or a plain fragment of the application's name.
struct TrackedUsageEntry {
    static inline const QString kBundlePrefix = QStringLiteral("bundle:");

    QString match;                   // what the entry is found by: the id, or the plain text; empty matches nothing
    std::optional<QString> bundleId; // set for a "bundle:" entry with an id
    std::optional<QString> label;    // set for a "bundle:" entry with a label after the first "|"

    // The trimmed text is a plain entry unless it starts with "bundle:"; then the rest up to the first "|" is the
    // id and everything after it the label, each trimmed (a label may hold further "|").
    static TrackedUsageEntry parse(const QString &text);

    // The name the foreground application is counted under, or nothing when this entry is not about it. A plain
    // entry matches a name that holds its text (letter case aside) and counts under that text; an entry with an id
    // matches the same id exactly and counts under its label, else under the application's name; when the host
    // gave no id, such an entry matches a name that holds its label and counts under the label.
    // `lowerName` is the foreground name in lower case.
    std::optional<QString> countedName(const QString &name, const QString &lowerName,
                                       const std::optional<QString> &appBundleId) const;

    bool operator==(const TrackedUsageEntry &) const = default;

private:
    QString m_lowerMatch;
    QString m_lowerLabel;
};

// The name of the first entry, in their order, that matches the foreground application; nothing when none does.
std::optional<QString> matchTrackedApp(const QList<TrackedUsageEntry> &entries, const QString &name,
                                       const std::optional<QString> &bundleId);

} // namespace quorvel::app
