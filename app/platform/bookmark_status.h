#pragma once

namespace quorvel::app {

// Whether the host can still reach a folder that the user picked earlier.
struct BookmarkStatus {
    bool valid = false;
};

} // namespace quorvel::app
