#pragma once

#include <QRectF>

namespace quorvel::app {

// The numbers of the navigation bar and its tools menu, as pure functions: where the buttons, the menu and its
// bubbles lie, and how far each bubble has popped out at a point of the menu's animation. The bar's frame is its
// own box: x from its left edge, y from its top edge, the bar kHeight high.
class NavigationGeometry {
public:
    static constexpr int kHeight = 100;

    // The row of buttons, centred in a strip kStripHeight high, kStripInset from the left and right edges and
    // kStripBottom above the bottom.
    static constexpr int kStripHeight = 30;
    static constexpr int kStripInset = 25;
    static constexpr int kStripBottom = 23;
    static constexpr int kButtonCount = 3;
    static constexpr int kIconSize = 17;
    static constexpr int kButtonPadding = 10;
    static constexpr int kButtonGap = 42;
    static constexpr int kButtonExtent = kIconSize + 2 * kButtonPadding;

    // The tools menu: a row of round bubbles kMenuBottom above the bar's bottom.
    static constexpr int kMenuBottom = 60;
    static constexpr int kMenuHeight = 50;
    static constexpr int kBubbleSize = 40;
    static constexpr int kBubbleGap = 12;
    static constexpr int kBubbleIconSize = 18;
    static constexpr int kMaxBubbles = 5;

    static constexpr int kMenuAnimationMs = 300;
    static constexpr int kCloseDelayMs = 150;
    static constexpr double kBubbleStagger = 0.15;
    static constexpr double kBubbleSpan = 0.6;
    static constexpr double kElasticPeriod = 0.4;

    // The button of that position (0 clients, 1 orders, 2 tools) for a bar of that width.
    static QRectF buttonRect(int position, double barWidth);

    // 40 n + 12 (n - 1) for n bubbles; 0 for none.
    static double menuWidth(int bubbleCount);
    // The menu's left edge: centred on the anchor, kept within 0 .. max(0, barWidth - menuWidth).
    static double menuLeft(double anchorX, double menuWidth, double barWidth);
    // The menu's box in the bar's frame; it reaches above the bar's top edge.
    static QRectF menuRect(double anchorX, int bubbleCount, double barWidth);
    // The bubble of that position at rest, in the menu's frame.
    static QRectF bubbleRect(int position);

    struct Interval {
        double begin;
        double end;
    };
    // The share of the menu's animation over which the bubble of that position pops out; positions past the last
    // bubble use the last one's.
    static Interval bubbleInterval(int position);
    // The elastic-out curve: 0 at 0, 1 at 1, overshooting 1 in between.
    static double elasticOut(double t);
    // The bubble's scale when the menu's animation stands at controllerValue (0 closed .. 1 open).
    static double bubbleValue(int position, double controllerValue);
    // The bubble's opacity for its scale.
    static double bubbleOpacity(double value);
};

} // namespace quorvel::app
