#include "app/data/storage/path_guard.h"

#include "app/core/unicode_text.h"
#include "app/data/storage/file_system_error.h"
#include "app/data/storage/folder_name_error.h"

#include <QDir>
#include <QFileInfo>

namespace quorvel::app {

namespace {
// Whether the name gives no folder of its own: only dots and blanks ("." and ".." name folders that are there
// already, and systems drop the dots and blanks at a name's end).
bool onlyDotsAndBlanks(const QString &name)
{
    for (const char32_t c : name.toUcs4())
        if (c != U'.' && !QChar::isSpace(c))
            return false;
    return true;
}
// Whether the character is drawn as nothing a user could read: a combining mark (with no letter to sit on it draws
// as nothing, or over the folder icon), a filler that stands for a missing letter (the Hangul fillers), the Braille
// blank, or a character a text shows only when it cannot draw it (Unicode's default-ignorable characters).
bool showsNothing(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        break;
    }
    // The Braille blank is a glyph, but an empty one.
    return c == 0x2800 || UnicodeText::isDefaultIgnorable(c);
}
// Whether the name shows nothing a user could read as a name: no character that shows (showsNothing) besides dots
// and blanks.
bool showsNoName(const QString &name)
{
    for (const char32_t c : name.toUcs4()) {
        if (c != U'.' && !QChar::isSpace(c) && !showsNothing(c))
            return false;
    }
    return true;
}
// The device names of Windows (CON, NUL, COM1, ...), which name no folder there, with or without an extension.
bool isReservedDeviceName(const QString &name)
{
    static const QStringList kDevices{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                                      QStringLiteral("NUL")};
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    if (kDevices.contains(stem))
        return true;
    return stem.size() == 4 && (stem.startsWith(QLatin1String("COM")) || stem.startsWith(QLatin1String("LPT"))) &&
           stem.at(3) >= QLatin1Char('1') && stem.at(3) <= QLatin1Char('9');
}
} // namespace

QString PathGuard::sanitizeComponent(const QString &name)
{
    QString out = withoutControls(name);
    for (QChar &c : out) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            c = QLatin1Char('-');
    }
    return out;
}

QString PathGuard::withoutControls(const QString &text)
{
    return UnicodeText::withoutControls(text);
}

PathGuard::FittedName PathGuard::fitted(const QString &text, const QString &suffix, qsizetype maxBytes)
{
    return UnicodeText::fittedName(text, suffix, maxBytes);
}

bool PathGuard::isUsableComponent(const QString &name)
{
    // Judged as the folder would be named: a name too long for a folder is cut first, and a long run of combining
    // marks (one character to the cut) is cut to nothing.
    const QString clean = fitted(sanitizeComponent(name)).name;
    return !showsNoName(clean) && !isReservedDeviceName(clean);
}

bool PathGuard::makesFolderName(const QString &name)
{
    const QString clean = fitted(sanitizeComponent(name)).name;
    return !onlyDotsAndBlanks(clean) && !isReservedDeviceName(clean);
}

QString PathGuard::component(const QString &name, const QString &what)
{
    return component(name, what, QString()).name;
}

PathGuard::FittedName PathGuard::component(const QString &name, const QString &what, const QString &suffix)
{
    const FittedName fit = fitted(sanitizeComponent(name), sanitizeComponent(suffix));
    if (!makesFolderName(fit.name))
        throw FolderNameError(what, name + suffix);
    return fit;
}

QString PathGuard::relativeFolders(const QString &path, const QString &what)
{
    QStringList parts;
    const QStringList pieces = QString(path).replace(QLatin1Char('\\'), QLatin1Char('/')).split(QLatin1Char('/'));
    for (const QString &piece : pieces) {
        if (piece.isEmpty())
            continue;
        try {
            parts.append(component(piece, what));
        } catch (const FolderNameError &) {
            throw FolderNameError(what, path);
        }
    }
    return parts.join(QLatin1Char('/'));
}

QString PathGuard::resolved(const QString &path)
{
    const QString clean = QDir::cleanPath(QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path));
    // Resolve the deepest part that exists, then add the rest as written.
    QString existing = clean;
    QString rest;
    while (!existing.isEmpty() && !QFileInfo::exists(existing)) {
        const int cut = existing.lastIndexOf(QLatin1Char('/'));
        if (cut <= 0) {
            existing.clear();
            break;
        }
        rest = existing.mid(cut) + rest;
        existing.truncate(cut);
    }
    if (existing.isEmpty())
        return clean;
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? clean : QDir::cleanPath(canonical + rest);
}

int PathGuard::depthInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return -1;
    const QString inner = resolved(path);
    QString outer = resolved(folder);
    if (!outer.endsWith(QLatin1Char('/')))
        outer += QLatin1Char('/');
    if (!inner.startsWith(outer) || inner.size() == outer.size())
        return -1;
    return int(inner.mid(outer.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts).size());
}

} // namespace quorvel::app
