#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The additional subfolders made in every new order folder, kept in setting custom_directories as their names joined
// by ",". Each entry is one folder name.
namespace quorvel::app::custom_directory_rules {

inline constexpr int kMaxEntries = 10;

// The name as one folder name: every separator ("/", "\"), ":" and "," (which would split the stored list), the
// characters Windows refuses in names (< > " | ? *) and control characters become "_"; nothing else changes. A name
// that cannot be a folder at all ("." or "..", blanks and dots alone, a device name such as CON or LPT1) gives the
// empty text.
QString sanitizeDirectoryName(const QString &name);

// The stored value as entries: split at ",", each piece trimmed, empty pieces left out, the rest in order (duplicates
// as stored). No value gives none.
QStringList parse(const std::optional<QString> &stored);
// The entries as stored: joined by "," alone; no entries give the empty text.
QString join(const QStringList &entries);

} // namespace quorvel::app::custom_directory_rules
