#pragma once

#include "host/os/global_hot_key.h"

#include <QAbstractNativeEventFilter>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace quorvel::host {

// Alt+F grabbed on the X server's root window, with and without Caps Lock and Num Lock, so the key
// works whatever the lock keys say. Without an X11 display it never registers.
//
// Made, it asks the server for the keyboard map without waiting; requestHotKey() reads that answer, which has
// come by then, and sends the grabs without waiting for theirs: the server takes them before any request sent
// after them (the panel's mapping), and registerHotKey() reads their answer later.
class X11GlobalHotKey : public GlobalHotKey, private QAbstractNativeEventFilter {
public:
    X11GlobalHotKey();
    ~X11GlobalHotKey() override;

    void requestHotKey() override;
    bool registerHotKey() override;
    void unregisterHotKey() override;
    bool isRegistered() const override { return m_requested; }

    // Alt+F with each combination of the lock keys.
    static constexpr std::size_t kGrabCount = 4;

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    // The key that types "f", from the keyboard map asked for ahead when there is one; 0 when there is none.
    std::uint8_t keycodeOfF();
    void forgetGrabAnswers();

    bool m_requested = false; // the grabs are sent and not refused so far
    bool m_answered = false;  // their answer is read
    bool m_filterInstalled = false;
    std::uint8_t m_keycode = 0;
    std::optional<unsigned int> m_mappingRequest; // the sequence number of the keyboard map asked for ahead
    std::array<unsigned int, kGrabCount> m_grabRequests{};
};

} // namespace quorvel::host
