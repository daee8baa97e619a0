#pragma once

#include <QString>

namespace quorvel::host {

// Whether the application has already run normally in this home, from the marks its first normal start leaves: the
// has_run_before preference, or a row in the user table of its database. The host asks only when the registry alone
// would send the user to the first-run set-up (a registry lost, or set aside as damaged), so that a working database
// is never met with the configurator.
//
// The look is cheap and leaves everything as it was: a missing database file answers "no" without opening anything,
// the preference is read without a writer, and the database is opened read-only as an unchanging file (no lock, no
// journal), never created. A file that cannot be read answers "no". Nothing is waited on: a preference file that is no
// regular file (a named pipe) is never opened, and is set aside as a damaged one (engine::Preferences::readBool).
class PreviousRun {
public:
    struct Files {
        QString preferences; // the preference file (INI)
        QString database;    // the database file
    };

    // The application's own files in this home.
    static Files applicationFiles();
    static bool found(const Files &files);
};

} // namespace quorvel::host
