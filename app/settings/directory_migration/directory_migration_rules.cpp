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

bool isPosixPath(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) && !(path.size() > 1 && isSeparator(path.at(1)));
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
    return trimTrailingSeparators(path).replace(QLatin1Char('/'), QLatin1Char('\\')).toLower();
}

bool isWindowsRootPath(const QString &path)
{
    const QString text = trimTrailingSeparators(path);
    return isDriveRoot(text) || isShareRoot(text, 0);
}

bool isVolumeRoot(const QString &path)
{
    const QString text = trimTrailingSeparators(path);
    return isWindowsRootPath(text) || isShareRoot(text, 1) || text == QLatin1String("/");
}

QString joinCatalogRoot(const QString &root, const QString &name)
{
    if (name.trimmed().isEmpty())
        return root;
    if (root.isEmpty())
        return name;
    if (isSeparator(root.back()))
        return root + name;
    return root + (isPosixPath(root) ? QLatin1Char('/') : QLatin1Char('\\')) + name;
}

QString effectiveCatalogRoot(const QString &root, const QString &name)
{
    const QString trimmedRoot = trimTrailingSeparators(root);
    if (name.trimmed().isEmpty())
        return trimmedRoot;
    if (normalizeForCompare(trimmedRoot).endsWith(QLatin1Char('\\') + normalizeForCompare(name)))
        return trimmedRoot;
    return joinCatalogRoot(trimmedRoot, name);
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

bool MigrationTarget::isSameLocation() const
{
    return normalizeForCompare(oldCatalogFolder) == normalizeForCompare(newCatalogFolder);
}

MigrationTarget migrationTarget(const QString &picked, const QString &oldRoot, const QString &catalogName)
{
    const QString folder = trimTrailingSeparators(picked);
    MigrationTarget target;
    target.oldCatalogFolder = effectiveCatalogRoot(oldRoot, catalogName);
    if (isVolumeRoot(folder)) {
        target.newRoot = folder;
        target.newCatalogName = catalogName;
        target.newCatalogFolder = effectiveCatalogRoot(folder, catalogName);
    } else {
        target.newRoot = parentFolder(folder);
        target.newCatalogName = lastComponent(folder);
        // The picked folder is the orders folder, also when its parent bears the same name (E:\Orders\Orders).
        target.newCatalogFolder = folder;
    }
    return target;
}

} // namespace quorvel::app::directory_migration_rules
