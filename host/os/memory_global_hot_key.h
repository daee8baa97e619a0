#pragma once

#include "host/os/global_hot_key.h"

namespace quorvel::host {

// A hot key of tests: press() stands for the user pressing Alt+F. As on a display server, asking for the key
// and reading the answer are two steps: a key asked for works at once, and registerHotKey() reads the answer.
class MemoryGlobalHotKey : public GlobalHotKey {
public:
    void requestHotKey() override;
    bool registerHotKey() override;
    void unregisterHotKey() override;
    bool isRegistered() const override { return m_requested; }
    // The answer to the latest request has been read.
    bool isAnswered() const { return m_answered; }

    // Another program holds the key: registering fails.
    void setTaken(bool taken) { m_taken = taken; }
    // Calls the handler only while the key is ours, as the desktop does.
    void press();

private:
    bool m_requested = false;
    bool m_answered = false;
    bool m_taken = false;
};

} // namespace quorvel::host
