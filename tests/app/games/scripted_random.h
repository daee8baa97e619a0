#pragma once

#include "app/games/common/game_random.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace quorvel::app::test {

// Hands out the values queued, in order; once they are used up, `fallback` every time.
class ScriptedRandom : public GameRandom {
public:
    explicit ScriptedRandom(QList<double> values = {}, double fallback = 0.0)
        : m_values(std::move(values)), m_fallback(fallback)
    {
    }

    void queue(double value) { m_values.append(value); }
    // Queues the draw that nextInt(bound) turns into `value`.
    void queueInt(int value, int bound) { m_values.append((value + 0.5) / bound); }
    int drawn() const { return m_drawn; }

    double nextDouble() override
    {
        ++m_drawn;
        return m_values.isEmpty() ? m_fallback : m_values.takeFirst();
    }
    int nextInt(int bound) override
    {
        return bound <= 0 ? 0 : std::min(bound - 1, int(std::floor(nextDouble() * bound)));
    }

private:
    QList<double> m_values;
    double m_fallback;
    int m_drawn = 0;
};

} // namespace quorvel::app::test
