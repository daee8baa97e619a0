#include "app/orders/files_panel/order_files_panel_rules.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace quorvel::app {

namespace {

const QStringList kUnits{QStringLiteral("B"), QStringLiteral("KB"), QStringLiteral("MB"), QStringLiteral("GB"),
                         QStringLiteral("TB")};
const QStringList kPictureExtensions{QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                     QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp")};

// The part of a name after its last dot; none when the dot is its first character or there is no dot.
QString extensionOf(const QString &name)
{
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.mid(dot + 1) : QString();
}

} // namespace

void OrderFilesPanelRules::sortEntries(OrderFileEntries &entries)
{
    std::stable_sort(entries.begin(), entries.end(), [](const OrderFileEntry &a, const OrderFileEntry &b) {
        if (a.isDirectory != b.isDirectory)
            return a.isDirectory;
        return a.name.toLower().compare(b.name.toLower(), Qt::CaseSensitive) < 0;
    });
}

QString OrderFilesPanelRules::formatFileSize(qint64 bytes)
{
    if (bytes < 1)
        return QStringLiteral("0 B");
    double value = double(bytes);
    int unit = 0;
    while (value >= 1024 && unit < kUnits.size() - 1) {
        value /= 1024;
        ++unit;
    }
    const int decimals = value >= 10 || unit == 0 ? 0 : 1;
    return QString::number(value, 'f', decimals) + u' ' + kUnits.at(unit);
}

QString OrderFilesPanelRules::panelRoot(const QString &workFolder)
{
    const QString cleaned = QDir::cleanPath(workFolder);
    const QString parent = QFileInfo(cleaned).path();
    return parent.isEmpty() || parent == cleaned || parent == QLatin1String(".") ? cleaned : parent;
}

std::optional<QString> OrderFilesPanelRules::acceptedFolder(const QString &folder, const QString &root)
{
    if (folder.isEmpty() || root.isEmpty())
        return std::nullopt;
    const QString cleanRoot = QDir::cleanPath(root);
    const QString cleanFolder = QDir::cleanPath(folder);
    if (cleanFolder == cleanRoot)
        return cleanFolder;
    const QString prefix = cleanRoot.endsWith(u'/') ? cleanRoot : cleanRoot + u'/';
    if (cleanFolder.startsWith(prefix))
        return cleanFolder;
    return std::nullopt;
}

QList<OrderFilesPanelRules::Crumb> OrderFilesPanelRules::breadcrumbs(const QString &root, const QString &current)
{
    const QString cleanRoot = QDir::cleanPath(root);
    const QString name = QFileInfo(cleanRoot).fileName();
    QList<Crumb> crumbs{Crumb{name.isEmpty() ? cleanRoot : name, cleanRoot}};
    const QString relative = QDir(cleanRoot).relativeFilePath(QDir::cleanPath(current));
    if (relative.isEmpty() || relative == QLatin1String(".") || relative.startsWith(QLatin1String("..")))
        return crumbs;
    QString folder = cleanRoot;
    for (const QString &segment : relative.split(u'/', Qt::SkipEmptyParts)) {
        folder = QDir(folder).filePath(segment);
        crumbs.append(Crumb{segment, folder});
    }
    return crumbs;
}

int OrderFilesPanelRules::pageSize(int visibleHeight, int count)
{
    if (visibleHeight <= 0)
        return kDefaultPage;
    return std::clamp(visibleHeight / kRowExtent, 1, std::max(1, count));
}

bool OrderFilesPanelRules::isPanelKey(int key)
{
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Down:
    case Qt::Key_Up:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        return true;
    default:
        return false;
    }
}

std::optional<int> OrderFilesPanelRules::keyTarget(int key, std::optional<int> selected, int count, int visibleHeight)
{
    if (count <= 0)
        return std::nullopt;
    switch (key) {
    case Qt::Key_Down:
        return selected ? *selected + 1 : 0;
    case Qt::Key_Up:
        return selected ? *selected - 1 : count - 1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return count - 1;
    case Qt::Key_PageDown:
        return selected.value_or(0) + pageSize(visibleHeight, count);
    case Qt::Key_PageUp:
        return selected.value_or(0) - pageSize(visibleHeight, count);
    default:
        return std::nullopt;
    }
}

std::optional<int> OrderFilesPanelRules::scrollTarget(int index, int offset, int visibleHeight, int maxOffset)
{
    const int rowTop = index * kRowExtent + kListPadding;
    std::optional<int> target;
    if (rowTop < offset + kScrollMargin) {
        target = rowTop - kScrollMargin;
    } else {
        const int rowBottom = rowTop + kRowContent;
        if (rowBottom > offset + visibleHeight - kScrollMargin)
            target = rowBottom - visibleHeight + kScrollMargin;
    }
    if (!target)
        return std::nullopt;
    return std::clamp(*target, 0, std::max(0, maxOffset));
}

OrderFilesPanelRules::Picture OrderFilesPanelRules::pictureOf(const OrderFileEntry &entry)
{
    if (entry.isDirectory)
        return Picture::folder;
    return kPictureExtensions.contains(extensionOf(entry.name).toLower()) ? Picture::image : Picture::tile;
}

QString OrderFilesPanelRules::tileLabel(const QString &name)
{
    const QString extension = extensionOf(name);
    return extension.isEmpty() ? QStringLiteral("FILE") : extension.toUpper();
}

} // namespace quorvel::app
