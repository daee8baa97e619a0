#pragma once

#include "host/os/process_launcher.h"

namespace quorvel::host {

class QtProcessLauncher : public ProcessLauncher {
public:
    QString programPath() const override;
    bool startDetached(const QString &program, const QStringList &arguments) override;
};

} // namespace quorvel::host
