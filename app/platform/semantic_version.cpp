#include "app/platform/semantic_version.h"

#include <QStringList>

namespace quorvel::app {

namespace {
// The digits of a piece as a number; 0 when there are none or they do not fit.
qint64 numberIn(const QString &piece)
{
    QString digits;
    for (const QChar c : piece) {
        if (c >= u'0' && c <= u'9')
            digits += c;
    }
    bool fits = false;
    const qint64 value = digits.toLongLong(&fits);
    return fits ? value : 0;
}

int sign(qint64 difference)
{
    return difference < 0 ? -1 : (difference > 0 ? 1 : 0);
}
} // namespace

std::optional<SemanticVersion> SemanticVersion::tryParse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QStringList pieces = trimmed.split(QLatin1Char('.'));
    SemanticVersion version;
    version.major = numberIn(pieces.value(0));
    version.minor = numberIn(pieces.value(1));
    version.patch = numberIn(pieces.value(2));
    return version;
}

int SemanticVersion::compareTo(const SemanticVersion &other) const
{
    if (major != other.major)
        return sign(major - other.major);
    if (minor != other.minor)
        return sign(minor - other.minor);
    return sign(patch - other.patch);
}

} // namespace quorvel::app
