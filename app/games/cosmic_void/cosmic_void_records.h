#pragma once

#include <QChar>
#include <QColor>

// The things that live on the field of Cosmic Void: plain records owned by the lists of `CosmicVoidGame`.
// Coordinates are units of the 400 x 500 field, x to the right, y downwards; speeds are per second of game time.
namespace quorvel::app {

enum class GiftType { Life, Wings, Shield };

// One letter tile of the armada, 34 x 24 from its top-left corner.
struct Alien {
    double x = 0;
    double y = 0;
    QChar letter;
    double hitPoints = 1;
    QRgb colour = 0;
    double age = 0; // seconds since its wave was built
};

// A shot, from its top-left corner; negative speeds go up.
struct Projectile {
    double x = 0;
    double y = 0;
    double speed = 0;
    double width = 0;
    double height = 0;
};

// A falling gift, from its centre.
struct GiftDrop {
    double x = 0;
    double y = 0;
    GiftType type = GiftType::Life;
    bool collected = false;
};

struct Boss {
    static constexpr double kWidth = 170;
    static constexpr double kHeight = 54;

    double x = 0;
    double y = 0;
    double hitPoints = 0;
    double maxHitPoints = 0;
    double speed = 0; // signed
    double phase = 0; // radians
};

} // namespace quorvel::app
