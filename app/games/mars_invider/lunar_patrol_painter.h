#pragma once

#include "app/games/mars_invider/mars_invider_state.h"

#include <QColor>

class QPainter;

namespace quorvel::app {

// The colours of the Mars Invider field.
namespace mars_invider_colors {
inline const QColor kAmber = QColor(0xFF, 0xD7, 0x40);
inline const QColor kLightBlue = QColor(0x40, 0xC4, 0xFF);
inline const QColor kGreenAccent = QColor(0x69, 0xF0, 0xAE);
inline const QColor kRed = QColor(0xFF, 0x52, 0x52);
inline const QColor kCyan = QColor(0x18, 0xFF, 0xFF);
inline const QColor kOrange = QColor(0xFF, 0xAB, 0x40);
inline const QColor kGreen = QColor(0x4C, 0xAF, 0x50);
// A colour at an opacity between 0 and 1.
QColor withOpacity(const QColor &color, double opacity);
} // namespace mars_invider_colors

// Draws one frame of the Mars Invider scene, in field units (640 x 360): stars, ground, bases, obstacles, crates,
// capsules, enemies, bullets and the rover with its shield. Made anew for every frame from the state.
class LunarPatrolPainter {
public:
    // wallClockMs: the time of the frame, which makes the rover blink during its safe time.
    LunarPatrolPainter(const mars_invider::State &state, qint64 wallClockMs);

    void paint(QPainter &painter) const;

private:
    void paintBackground(QPainter &painter) const;
    void paintBases(QPainter &painter) const;
    void paintObstacles(QPainter &painter) const;
    void paintPickups(QPainter &painter) const;
    void paintEnemiesAndBullets(QPainter &painter) const;
    void paintRover(QPainter &painter) const;

    const mars_invider::State &m_state;
    qint64 m_wallClockMs;
};

} // namespace quorvel::app
