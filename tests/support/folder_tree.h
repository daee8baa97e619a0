#pragma once

#include <QDir>
#include <QDirIterator>
#include <QStringList>

namespace quorvel::tests {

// Every entry below `root` (hidden ones too), as paths relative to it, sorted: what a test left on disk. With
// markFiles, files end in "*" so that they read apart from folders.
inline QStringList treeBelow(const QString &root, bool markFiles = false)
{
    QStringList entries;
    QDirIterator walk(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QString relative = QDir(root).relativeFilePath(walk.filePath());
        entries << (markFiles && !walk.fileInfo().isDir() ? relative + QLatin1Char('*') : relative);
    }
    entries.sort();
    return entries;
}

} // namespace quorvel::tests
