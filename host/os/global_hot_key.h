#pragma once

#include <functional>

namespace quorvel::host {

// Alt+F for the whole desktop: while it is registered, pressing it anywhere calls the handler.
class GlobalHotKey {
public:
    virtual ~GlobalHotKey() = default;

    // Asks for the key without waiting for the answer: a press works as soon as the display server has the request,
    // and asking costs no wait. registerHotKey() later gives the answer. Where asking and answering cannot be told
    // apart, this registers at once.
    virtual void requestHotKey() { registerHotKey(); }
    // Asks for the key, if not asked yet, and waits for the answer. False when the key cannot be had (another
    // program holds it, or there is no display server); nothing else happens then.
    virtual bool registerHotKey() = 0;
    virtual void unregisterHotKey() = 0;
    // Asked for and not refused so far.
    virtual bool isRegistered() const = 0;

    void setHandler(std::function<void()> handler) { m_handler = std::move(handler); }

protected:
    void pressed()
    {
        if (m_handler)
            m_handler();
    }

private:
    std::function<void()> m_handler;
};

} // namespace quorvel::host
