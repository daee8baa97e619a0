#pragma once

#include <QString>

#include <exception>

namespace quorvel::app {

// Whether a failed write ran out of room on its drive, whichever layer said so: the system's error number (ENOSPC,
// or EDQUOT for a user's exhausted quota), a file device's text for it ("No space left on device"), or SQLite's
// SQLITE_FULL ("database or disk is full").
class NoSpace {
public:
    static bool isErrorNumber(int code);
    // The text of an error, in English or in the system's language.
    static bool isInText(const QString &text);
    // A FileSystemError by its error number or the system's text; any other error by its text.
    static bool isCauseOf(const std::exception &error);
};

} // namespace quorvel::app
