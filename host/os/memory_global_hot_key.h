#pragma once

#include "host/os/global_hot_key.h"

namespace quorvel::host {

// A hot key of tests: press() stands for the user pressing Alt+F.
class MemoryGlobalHotKey : public GlobalHotKey {
public:
    bool registerHotKey() override;
    void unregisterHotKey() override { m_registered = false; }
    bool isRegistered() const override { return m_registered; }

    // Another program holds the key: registering fails.
    void setTaken(bool taken) { m_taken = taken; }
    // Calls the handler only while the key is registered, as the desktop does.
    void press();

private:
    bool m_registered = false;
    bool m_taken = false;
};

} // namespace quorvel::host
