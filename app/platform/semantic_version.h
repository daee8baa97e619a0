#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace quorvel::app {

// A version number as major.minor.patch, read leniently from whatever a manifest or the build carries.
struct SemanticVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    // Absent only for a blank text. The text is split at every "."; the first three pieces are major, minor and
    // patch (a missing one is 0, later ones are ignored), and each keeps only its digits 0-9, read as a decimal
    // number (0 when none are left or the number does not fit 64 bits). So "1.2.3+45" reads 1.2.345 and "v2" 2.0.0.
    static std::optional<SemanticVersion> tryParse(const QString &text);

    // Negative, zero or positive as this version is lower, equal or higher: majors first, then minors, then patches.
    int compareTo(const SemanticVersion &other) const;
    bool isGreaterThan(const SemanticVersion &other) const { return compareTo(other) > 0; }

    friend bool operator==(const SemanticVersion &, const SemanticVersion &) = default;
};

} // namespace quorvel::app
