#pragma once

#include <QString>

namespace quorvel::engine {

// What stands in the way of writing a database file now, as its file, its folder and their drive are found. SQLite
// names a failed write by what it was doing (a journal it could not make, a write that failed), and the system's
// error number behind it is often that of a later step (a drive that turned read-only makes SQLite try again for
// reading only, and it ends with "no such file"): the place itself says why.
enum class WriteTrouble {
    // Nothing found: the file, its folder and their drive may be written, and the drive has room.
    none,
    // The drive holding the file is mounted read-only.
    readOnlyDrive,
    // The file itself may not be written by this user.
    readOnlyFile,
    // The folder holding the file may not be written by this user (SQLite makes its journal there).
    folderNotWritable,
    // The drive holding the file has no room left for this user.
    fullDrive,
};

class DatabaseError;

class WritePlace {
public:
    // Looks at the file at `path` (a missing one is not looked at), its folder and their drive, in that order of
    // weight: a read-only drive first, then the file, the folder, and a full drive.
    static WriteTrouble troubleAt(const QString &path);
    // For an error of a statement on the database file at `path` that says SQLite could not write (read-only,
    // cannot open, a failed read or write, a full drive, no permission): the place is looked at, and what it shows
    // is kept in the error. Other errors are left as they are.
    static void explain(DatabaseError &error, const QString &path);
};

} // namespace quorvel::engine
