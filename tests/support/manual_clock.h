#pragma once

#include "engine/time/clock.h"

#include <QDateTime>

namespace quorvel::tests {

// A clock that stands where the test puts it: m_now is the time it tells.
class ManualClock final : public engine::Clock {
public:
    ManualClock() = default;
    explicit ManualClock(QDateTime now) : m_now(std::move(now)) {}
    QDateTime now() const override { return m_now; }

    QDateTime m_now;
};

} // namespace quorvel::tests
