#pragma once

class QDropEvent;

namespace quorvel::app {

// Every drop target of the program takes what is dropped as a copy, whatever action the source proposes: the answer
// goes back to the source, and a source told "move" deletes its original (a file manager removes the file the user
// dragged). A source that offers no copy at all is refused, since any other answer would be a move or a link.
class CopyOnlyDrop {
public:
    // Accepts a drag entering, moving over or dropped on a target as a copy when the source allows one, else ignores
    // it; true when accepted. Drag-enter and drag-move events are drop events too.
    static bool accept(QDropEvent &event);
};

} // namespace quorvel::app
