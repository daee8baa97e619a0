#pragma once

#include <QByteArray>
#include <QString>

#include <qcoro/qcorotask.h>

namespace quorvel::app {

// File steps that a crash cannot leave half done: a file is written or copied under a temporary name beside its
// target, flushed to the disk, and renamed over the target, so the target holds the old bytes or the new ones.
// Every failure throws FileSystemError.
class DurableFiles {
public:
    // The name a file is assembled under before it is renamed into place.
    static QString partialPath(const QString &target);

    static void copy(const QString &source, const QString &target);
    // Flushes the file to the disk, then renames it over the target and flushes the folder.
    static void rename(const QString &source, const QString &target);
    static void sync(const QString &path);

    // The same on the thread pool, so that large files do not hold up the event loop.
    static QCoro::Task<> copyAsync(QString source, QString target);
    static QCoro::Task<> renameAsync(QString source, QString target);

    // The journal and write-ahead files SQLite keeps beside a database.
    static QStringList companions(const QString &databasePath);
    // Deletes those of a database that is closed or gone, so they cannot be applied to another file put in its
    // place. Throws when one stays.
    static void removeCompanions(const QString &databasePath);
};

} // namespace quorvel::app
