#pragma once

#include <functional>

namespace quorvel::host {

// Alt+F for the whole desktop: while it is registered, pressing it anywhere calls the handler.
class GlobalHotKey {
public:
    virtual ~GlobalHotKey() = default;

    // False when the key cannot be had (another program holds it, or there is no display server);
    // nothing else happens then.
    virtual bool registerHotKey() = 0;
    virtual void unregisterHotKey() = 0;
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
