#pragma once

namespace quorvel::app {

// The sizes that several screens share, in logical pixels.
class AppMetrics {
public:
    // Corner radii, from the smallest: suggestion lists and text buttons; filled buttons, tiles and the blurred
    // cards; menus, notices, the deadline picker and the hide handle; dialogs and the banner card.
    static constexpr int kSmallRadius = 6;
    static constexpr int kMediumRadius = 8;
    static constexpr int kLargeRadius = 12;
    static constexpr int kDialogRadius = 14;

    // The main screen's header; the top notices sit below it.
    static constexpr int kHeaderHeight = 56;
};

} // namespace quorvel::app
