#pragma once

#include "host/os/process_launcher.h"

#include <QList>
#include <QPair>

namespace quorvel::host {

// Process starts of tests: recorded, never run.
class MemoryProcessLauncher : public ProcessLauncher {
public:
    using Start = QPair<QString, QStringList>;

    QString programPath() const override { return m_programPath; }
    bool startDetached(const QString &program, const QStringList &arguments) override;

    void setProgramPath(QString path) { m_programPath = std::move(path); }
    void setStartFails(bool fails) { m_startFails = fails; }
    const QList<Start> &starts() const { return m_starts; }

private:
    QString m_programPath = QStringLiteral("/opt/Quorvel/quorvel");
    bool m_startFails = false;
    QList<Start> m_starts;
};

} // namespace quorvel::host
