#pragma once

#include <QString>

#include <exception>

namespace quorvel::app {

// Why a step on the disk failed (renaming or making a folder, writing a file), as a short phrase in the interface's
// language to set into a notice: access denied, a read-only or full drive, a name already taken, something no longer
// there; for any other error the system's own words. A FileSystemError is read by its system error number.
class FileSystemErrorText {
public:
    static QString causeOf(const std::exception &error);
    // The same for the causes the program names itself; empty for any other, which a notice then leaves out rather
    // than set the system's words (in whatever language) inside its own.
    static QString knownCauseOf(const std::exception &error);
    // The cause of a system error number: the phrase for a known one, else the system's own words.
    static QString causeOfCode(int code);
};

} // namespace quorvel::app
