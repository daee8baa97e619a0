#pragma once

#include <QString>

namespace quorvel::tests {

// SQLite's files in one folder behave as on a full drive: every write to them fails with SQLITE_FULL, as SQLite's own
// file layer answers a write refused with ENOSPC. Works through a file layer (VFS) put in front of SQLite's default
// one, which connections opened after install() use, Qt's included (it links the same SQLite); until fill() names a
// folder it passes everything through.
class SqliteFullDisk {
public:
    // Makes the pass-through layer SQLite's default; once per process, before the connections under test open.
    static void install();
    // Files opened from now on whose path lies inside the folder cannot be written; an empty folder: none.
    static void fill(const QString &folder);
    // The same folder with `room` bytes left, which the files opened inside it from now on share: a write that makes
    // a file longer takes the bytes it adds, and one that does not fit in what is left is refused, as on a drive that
    // fills up. A write over bytes a file holds already takes no room, unless `overwritesTakeRoom` (a copy-on-write
    // drive, which writes every change to new room).
    static void fill(const QString &folder, qint64 room, bool overwritesTakeRoom = false);
    // Files opened from now on inside the folder behave as on a read-only drive: a database opens read-only, as
    // SQLite opens one that the system refuses to open for writing (EROFS), and no journal can be made there; an
    // empty folder: none.
    static void makeReadOnly(const QString &folder);
    // The writes refused so far.
    static int refusedWrites();
};

} // namespace quorvel::tests
