#pragma once

#include <QString>

#include <stdexcept>

namespace quorvel::app {

// A folder operation that failed; the message says which folder and why.
class FileSystemError : public std::runtime_error {
public:
    explicit FileSystemError(const QString &message) : std::runtime_error(message.toStdString()) {}
};

// Client and order folders on disk. So far only the renaming of a deleted order's folder.
class FileManager {
public:
    // When a folder exists at `path` (an order's work folder), renames its parent (the order folder)
    // to the parent's path followed by "_DELETED". A path with no folder changes nothing. A failed
    // rename (for instance a folder of the new name exists) throws FileSystemError.
    static void markParentDirectoryAsDeleted(const QString &path);
};

} // namespace quorvel::app
