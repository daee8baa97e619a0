#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace quorvel::tests {

// Root passes every permission check of files, so a folder made read-only (chmod 555) or a file made unreadable
// stops only other users. While an object of this lives, the calling thread meets the permission bits as their owner
// does: root's powers to pass them (reading, searching, writing and owning any file) are left out of the thread's
// effective set, and given back when it goes. Nothing changes for a test run by another user, who meets them anyway.
// Only the thread that made it is bound: work the code under test hands to other threads passes as before.
class UserFilePermissions {
public:
    UserFilePermissions()
    {
        if (::geteuid() != 0)
            return;
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~UserFilePermissions()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    UserFilePermissions(const UserFilePermissions &) = delete;
    UserFilePermissions &operator=(const UserFilePermissions &) = delete;

    // Whether the permission bits now stop this thread as they stop their owner.
    bool active() const { return ::geteuid() != 0 || m_lowered; }

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

} // namespace quorvel::tests
