#pragma once

#include <QString>

namespace quorvel::host {

// What /proc tells of a running process of this machine.
class ProcessInfo {
public:
    // The full path of the program the process runs; empty when the process is gone or not ours to look at. A
    // program replaced on disk while it runs (an update) keeps its path.
    static QString executablePath(qint64 pid);
    // The process that started it, as the system now sees it; 0 when it cannot be read.
    static qint64 parentId(qint64 pid);
    // Whether pid is the ancestor itself or was started by it, directly or further down.
    static bool isSameOrDescendant(qint64 pid, qint64 ancestor);
};

} // namespace quorvel::host
