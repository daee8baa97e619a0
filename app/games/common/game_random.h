#pragma once

namespace quorvel::app {

// Every random draw of the games goes through one of these, so a test can hand a game the values it wants.
class GameRandom {
public:
    virtual ~GameRandom() = default;

    // Uniform in [0, 1).
    virtual double nextDouble();
    // Uniform in [0, bound); 0 when bound is 0 or less.
    virtual int nextInt(int bound);

    // The system's generator.
    static GameRandom &system();
};

} // namespace quorvel::app
