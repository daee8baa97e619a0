#include "host/os/x11_desktop_apps.h"

#include "engine/platform/picture_file.h"
#include "host/os/process_info.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QMimeDatabase>
#include <QPainter>

namespace quorvel::host {

namespace {

QImage iconImage(const QIcon &icon, int size)
{
    if (icon.isNull())
        return QImage();
    return icon.pixmap(QSize(size, size), 1.0).toImage();
}

// The picture file an entry names by its path, as QIcon would draw it: no larger than size by size, a drawing (SVG)
// at that size. Read through the one opening of picture files: a pipe or a device named as an icon is refused, not
// waited on.
QImage pictureFileIcon(const QString &path, int size)
{
    engine::PictureFile file(path);
    QImageReader &reader = file.reader();
    const QSize full = reader.size();
    const bool drawing = reader.format().startsWith("svg");
    if (full.isValid() && (drawing || full.width() > size || full.height() > size))
        reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    return file.read();
}

// The picture at size by size pixels: scaled to fit, centred on a transparent square when it is not one.
QImage fitted(const QImage &picture, int size)
{
    if (picture.isNull() || picture.size() == QSize(size, size))
        return picture;
    const QImage scaled = picture.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QImage square(size, size, QImage::Format_ARGB32_Premultiplied);
    square.fill(Qt::transparent);
    QPainter painter(&square);
    painter.drawImage((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled);
    return square;
}

// The picture the icon theme has for the file's type; null when the theme has none.
QImage fileTypeIcon(const QString &path, int size)
{
    const QMimeType type = QMimeDatabase().mimeTypeForFile(path);
    for (const QString &name : {type.iconName(), type.genericIconName()}) {
        const QImage image = iconImage(QIcon::fromTheme(name), size);
        if (!image.isNull())
            return image;
    }
    return QImage();
}

} // namespace

X11DesktopApps::X11DesktopApps(QStringList entryFolders) : m_entries(std::move(entryFolders)) {}

DesktopApps::Window X11DesktopApps::describe(X11Desktop::Window window)
{
    const QString path = ProcessInfo::executablePath(m_desktop.processId(window));
    // The class matters only where the program cannot be found.
    return Window{window, path, m_desktop.title(window), path.isEmpty() ? m_desktop.className(window) : QString()};
}

X11Desktop::Window X11DesktopApps::windowOfClass(const QString &className)
{
    for (const X11Desktop::Window window : m_desktop.clientsTopFirst()) {
        if (m_desktop.className(window) == className)
            return window;
    }
    return 0;
}

X11Desktop::Window X11DesktopApps::windowOf(const QString &path)
{
    const QString program = QFileInfo(path).canonicalFilePath();
    for (const X11Desktop::Window window : m_desktop.clientsTopFirst()) {
        const QString executable = ProcessInfo::executablePath(m_desktop.processId(window));
        if (!executable.isEmpty() && QFileInfo(executable).canonicalFilePath() == program)
            return window;
    }
    return 0;
}

std::optional<DesktopApps::Window> X11DesktopApps::activeWindow()
{
    const std::optional<X11Desktop::Window> active = m_desktop.activeWindow();
    if (!active)
        return std::nullopt;
    return describe(*active);
}

bool X11DesktopApps::watchActiveWindow(std::function<void()> changed)
{
    return m_desktop.watchActiveWindow(std::move(changed));
}

QList<DesktopApps::Window> X11DesktopApps::programWindows()
{
    QList<Window> windows;
    for (const X11Desktop::Window window : m_desktop.clientsTopFirst()) {
        if (!m_desktop.belongsToAnotherWindow(window) && m_desktop.isOnWorkspaceInView(window))
            windows.append(describe(window));
    }
    return windows;
}

QString X11DesktopApps::displayName(const QString &executablePath)
{
    if (executablePath.isEmpty())
        return QString();
    const std::optional<DesktopEntryIndex::Entry> entry = m_entries.entryFor(executablePath);
    return entry ? entry->name : QString();
}

QByteArray X11DesktopApps::iconPng(const QString &path, std::uint32_t shownBy)
{
    if (path.isEmpty())
        return QByteArray();
    // A program known by its windows' class alone: the icon one of them shows.
    if (!QDir::isAbsolutePath(path))
        return toPng(m_desktop.icon(shownBy ? shownBy : windowOfClass(path), kIconSize));
    if (!QFileInfo::exists(path))
        return QByteArray();
    // The program's own picture from its desktop entry, as the menus show it.
    if (const auto entry = m_entries.entryFor(path)) {
        const QImage image = entryIcon(entry->icon, kIconSize);
        if (!image.isNull())
            return toPng(image);
    }
    // The icon a running window of the program shows.
    const QImage windowIcon = m_desktop.icon(shownBy ? shownBy : windowOf(path), kIconSize);
    if (!windowIcon.isNull())
        return toPng(windowIcon);
    return toPng(fileTypeIcon(path, kIconSize));
}

QImage X11DesktopApps::entryIcon(const QString &icon, int size)
{
    if (icon.isEmpty())
        return QImage();
    if (QDir::isAbsolutePath(icon))
        return pictureFileIcon(icon, size);
    // Old entries name a theme icon with its file's extension.
    QString name = icon;
    for (const char *suffix : {".png", ".svg", ".xpm"}) {
        if (name.endsWith(QLatin1String(suffix)))
            name.chop(4);
    }
    return iconImage(QIcon::fromTheme(name), size);
}

QByteArray X11DesktopApps::toPng(const QImage &image)
{
    if (image.isNull())
        return QByteArray();
    const QImage icon = fitted(image, kIconSize);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!icon.save(&buffer, "PNG"))
        return QByteArray();
    return bytes;
}

} // namespace quorvel::host
