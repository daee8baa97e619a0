#pragma once

#include <QColor>

#include <array>

// The colours of Cosmic Void, in one place for the rules, the field and the screen.
namespace quorvel::app::cosmic_void_colors {

inline constexpr QRgb kPage = 0xFF05050F;
inline constexpr QRgb kRedAccent = 0xFFFF5252;
inline constexpr QRgb kGreenAccent = 0xFF69F0AE;
inline constexpr QRgb kCyanAccent = 0xFF18FFFF;
inline constexpr QRgb kDeepOrangeAccent = 0xFFFF6E40;
inline constexpr QRgb kOrangeAccent = 0xFFFFAB40;
inline constexpr QRgb kLightBlueAccent = 0xFF40C4FF;
inline constexpr QRgb kCyan = 0xFF00BCD4;
inline constexpr QRgb kIndigo = 0xFF3F51B5;
inline constexpr QRgb kBossLight = 0xFFB388FF;
inline constexpr QRgb kBossDark = 0xFF7C4DFF;

// The armada's tiles, chosen by a letter's character code modulo 5.
inline constexpr std::array<QRgb, 5> kArmada = {0xFF4DD0E1, 0xFFFFAB91, 0xFFFFF176, 0xFFB39DDB, 0xFFA5D6A7};

} // namespace quorvel::app::cosmic_void_colors
