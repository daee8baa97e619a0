#pragma once

#include <QString>

namespace quorvel::app {

// What the user chose for a dropped file whose name is taken in the folder it goes to.
enum class ConflictResolution { replace, prefix, cancel };

// The choice, with the text left in the dialog's prefix field.
struct FileConflictAnswer {
    ConflictResolution resolution = ConflictResolution::cancel;
    QString prefix;
};

} // namespace quorvel::app
