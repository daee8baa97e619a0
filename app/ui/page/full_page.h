#pragma once

class QWidget;

namespace quorvel::app {

// Pages laid over the whole window they are opened from, above everything on it (the sheets, the floating buttons),
// following the window's size: the game menu and the games. Each one pushed lies over the one before it; popping a
// page deletes it and gives the keyboard focus back to what had it before.
class FullPage {
public:
    // Lays `page` over the window of `from` and gives it the focus; the window takes it over.
    static void push(QWidget *from, QWidget *page);
    // Closes the page and deletes it once control returns to the event loop.
    static void pop(QWidget *page);
};

} // namespace quorvel::app
