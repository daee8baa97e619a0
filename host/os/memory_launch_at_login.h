#pragma once

#include "host/os/launch_at_login.h"

namespace quorvel::host {

// Launch at login of tests: a stored command and switches that make writing or removing fail.
class MemoryLaunchAtLogin : public LaunchAtLogin {
public:
    std::optional<QString> command() const override { return m_command; }
    bool setCommand(const QString &command) override;
    bool remove() override;

    void setStored(std::optional<QString> command) { m_command = std::move(command); }
    void setWritable(bool writable) { m_writable = writable; }

private:
    std::optional<QString> m_command;
    bool m_writable = true;
};

} // namespace quorvel::host
