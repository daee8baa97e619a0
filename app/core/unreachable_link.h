#pragma once

#include <QString>

#include <optional>

namespace quorvel::app {

// A symbolic link on the way to a file (the file itself, or a folder above it) whose target cannot be reached now:
// a drive that is not mounted, a network share that is away. The file behind it is not missing, only out of reach, so
// nothing is made, restored or put in the link's place. A missing file or folder that is no link is not one.
class UnreachableLink {
public:
    struct Found {
        // The link, and where it points as it is written in it.
        QString link;
        QString target;
        // What the system said of the target.
        int error = 0;
    };

    // The link nearest to the file, looking up from the file through its folders; nothing when every link on the
    // way reaches its target. A few calls of the system, no reading of the file.
    static std::optional<Found> on(const QString &path);
};

} // namespace quorvel::app
