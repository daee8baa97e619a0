#pragma once

#include <QSize>
#include <QWidget>

#include <memory>

namespace quorvel::tests {

// A window built as the program builds its own: the bundled typefaces loaded, then everything the root sets on the
// whole application through its own call (the default typeface and every application-wide event filter), and a root
// inside the window with the root's style sheet for the primary colour now, filling it; shown. A screen under test
// goes into the root (programRoot), as the main screen goes into the program's root; a dialog or notice laid over the
// window lies, as in the program, beside the root, not under its style sheet. Whatever the program installs for every
// window reaches every test built on this, so no filter or style can undo a screen or a dialog unseen.
std::unique_ptr<QWidget> programWindow(QSize size = {400, 600});

// The root inside a window programWindow built.
QWidget *programRoot(const QWidget *window);

// Puts a screen into the window's root, filling it as the window's size changes, and shows it.
void placeInRoot(const QWidget *window, QWidget *screen);

} // namespace quorvel::tests
