#pragma once

#include <QString>

#include <exception>

namespace quorvel::app {

// Why a save into the register failed, as a sentence in the interface's language to set after "… could not be
// saved: ", with what the user can do about it. A failed write of the database is told by what its file's place
// showed as it failed (a read-only drive, a read-only file, a folder that may not be written, a full drive), then by
// the system's error number and SQLite's code; a failed step on the disk as FileSystemErrorText tells it; anything
// else as a change the database did not accept, never in the database's own words (they are for the error log).
class WriteFailureText {
public:
    static QString causeOf(const std::exception &error);
};

} // namespace quorvel::app
