#pragma once

#include "app/ui/state/change_notifier.h"

namespace quorvel::app {

// An observable value: listeners are told when the value changes, not when it is set to the value it has.
template <typename T> class ValueNotifier : public ChangeNotifier {
public:
    using ChangeNotifier::ChangeNotifier;

    T value() const { return m_value; }
    void setValue(T value)
    {
        if (value == m_value)
            return;
        m_value = value;
        notify();
    }

private:
    T m_value{};
};

} // namespace quorvel::app
