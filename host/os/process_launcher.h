#pragma once

#include <QString>
#include <QStringList>

namespace quorvel::host {

// Starting programs: the path of this program, and a new process of a program that runs on by itself.
class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;

    // The full path of the running program; empty when it cannot be had.
    virtual QString programPath() const = 0;
    // Starts program with these arguments (no shell), in this process's folder and environment, and
    // does not wait for it; false when it did not start.
    virtual bool startDetached(const QString &program, const QStringList &arguments) = 0;
};

} // namespace quorvel::host
