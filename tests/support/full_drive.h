#pragma once

#include <QString>

namespace quorvel::tests {

// The files in one folder behave as on a drive with little room left: their writes share `room` bytes, a write
// takes what still fits and returns short, and the next one is refused with ENOSPC, as the system's own write()
// answers on a drive that fills up. Works by standing in front of the C library's write() (file devices such as
// QFile write through it). The linker puts it in every test program that refers to write(), not only those that
// use it; until fill() names a folder it passes everything on.
class FullDrive {
public:
    // From now on the files inside the folder (which must exist) have `room` bytes left between them; an empty
    // folder: no drive is full.
    static void fill(const QString &folder, qint64 room = 0);
    // The writes refused so far.
    static int refusedWrites();
};

} // namespace quorvel::tests
