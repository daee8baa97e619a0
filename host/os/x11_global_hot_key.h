#pragma once

#include "host/os/global_hot_key.h"

#include <QAbstractNativeEventFilter>

#include <cstdint>

namespace quorvel::host {

// Alt+F grabbed on the X server's root window, with and without Caps Lock and Num Lock, so the key
// works whatever the lock keys say. Without an X11 display it never registers.
class X11GlobalHotKey : public GlobalHotKey, private QAbstractNativeEventFilter {
public:
    X11GlobalHotKey();
    ~X11GlobalHotKey() override;

    bool registerHotKey() override;
    void unregisterHotKey() override;
    bool isRegistered() const override { return m_registered; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    bool m_registered = false;
    bool m_filterInstalled = false;
    std::uint8_t m_keycode = 0;
};

} // namespace quorvel::host
