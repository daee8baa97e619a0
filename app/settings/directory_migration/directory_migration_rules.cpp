#include "app/settings/directory_migration/directory_migration_rules.h"

namespace quorvel::app::directory_migration_rules {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

bool isDriveRoot(const QString &text)
{
    if (text.size() < 2 || text.size() > 3)
        return false;
    const QChar letter = text.at(0);
    const bool asciiLetter = (letter >= QLatin1Char('A') && letter <= QLatin1Char('Z')) ||
                             (letter >= QLatin1Char('a') && letter <= QLatin1Char('z'));
    return asciiLetter && text.at(1) == QLatin1Char(':') && (text.size() == 2 || isSeparator(text.at(2)));
}

// A share root followed by at most `trailing` separators.
bool isShareRoot(const QString &text, int trailing)
{
    if (text.size() < 5 || !isSeparator(text.at(0)) || !isSeparator(text.at(1)))
        return false;
    int i = 2;
    const int serverStart = i;
    while (i < text.size() && !isSeparator(text.at(i)))
        ++i;
    if (i == serverStart || i >= text.size())
        return false;
    ++i; // the one separator between server and share
    const int shareStart = i;
    while (i < text.size() && !isSeparator(text.at(i)))
        ++i;
    if (i == shareStart)
        return false;
    const int rest = int(text.size()) - i;
    if (rest > trailing)
        return false;
    for (; i < text.size(); ++i)
        if (!isSeparator(text.at(i)))
            return false;
    return true;
}

int lastSeparator(const QString &path)
{
    for (int i = int(path.size()) - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return i;
    return -1;
}

} // namespace

QString trimTrailingSeparators(const QString &path)
{
    QString text = path.trimmed();
    while (!text.isEmpty() && isSeparator(text.back())) {
        if (isDriveRoot(text) || isShareRoot(text, 1) || text == QLatin1String("/"))
            break;
        text.chop(1);
    }
    return text;
}

QString normalizeForCompare(const QString &path)
{
    return trimTrailingSeparators(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

QString parentFolder(const QString &path)
{
    const QString text = trimTrailingSeparators(path);
    const int at = lastSeparator(text);
    if (at < 0)
        return QString();
    const QString parent = text.left(at);
    // The parent of E:\Orders is the drive root E:\, of /Orders the POSIX root.
    if (parent.isEmpty() || (parent.size() == 2 && isDriveRoot(parent)))
        return text.left(at + 1);
    return parent;
}

QString lastComponent(const QString &path)
{
    const QString text = trimTrailingSeparators(path);
    return text.mid(lastSeparator(text) + 1);
}

MigrationTarget migrationTarget(const QString &newCatalogFolder, const QString &oldCatalogFolder)
{
    MigrationTarget target;
    target.oldCatalogFolder = oldCatalogFolder;
    target.newCatalogFolder = trimTrailingSeparators(newCatalogFolder);
    target.newRoot = parentFolder(target.newCatalogFolder);
    target.newCatalogName = lastComponent(target.newCatalogFolder);
    return target;
}

QList<qsizetype> spreadSample(qsizetype count, qsizetype bound)
{
    QList<qsizetype> positions;
    if (count <= 0 || bound <= 0)
        return positions;
    const qsizetype taken = qMin(count, bound);
    positions.reserve(taken);
    if (taken == 1) {
        positions.append(0);
        return positions;
    }
    // The i-th of `taken` positions, rounded down, from 0 to count - 1: distinct because the step is at least 1.
    for (qsizetype i = 0; i < taken; ++i)
        positions.append(i * (count - 1) / (taken - 1));
    return positions;
}

} // namespace quorvel::app::directory_migration_rules
